#include "platform/ui/ImmediateGui.h"

#include <algorithm>

namespace cab {

namespace {

struct GuiState {
    std::vector<Vector2> queued;   // clicks waiting for the next pass
    std::vector<Vector2> pending;  // clicks of the running pass, not yet taken by a button
    std::vector<GuiItem> drawing;  // the running pass
    std::vector<GuiItem> drawn;    // the last complete pass
    float layoutY = 0;
    bool inPass = false;
};

GuiState& S() {
    static GuiState s;
    return s;
}

// The automatic layout's next slot: a column from the top-left corner.
Rect NextLayoutRect(Vector2 size) {
    Rect r(0, S().layoutY, size.x, size.y);
    S().layoutY += size.y;
    return r;
}

}  // namespace

bool Gui::Button(Rect r, std::string_view label) {
    auto& s = S();
    bool clicked = false;
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](Vector2 p) { return r.Contains(p); });
    if (it != s.pending.end()) {
        s.pending.erase(it);
        clicked = true;
    }
    s.drawing.push_back({GuiItem::Kind::Button, r, std::string(label), clicked});
    return clicked;
}

void Gui::Label(Rect r, std::string_view text) {
    S().drawing.push_back({GuiItem::Kind::Label, r, std::string(text), false});
}

bool Gui::LayoutButton(std::string_view label, Vector2 size) {
    return Button(NextLayoutRect(size), label);
}
void Gui::LayoutLabel(std::string_view text, Vector2 size) {
    Label(NextLayoutRect(size), text);
}

void Gui::QueueClick(float x, float y) {
    S().queued.push_back({x, y});
}

const std::vector<GuiItem>& Gui::Drawn() {
    return S().drawn;
}

std::vector<GuiItem> Gui::DrawnButtons() {
    std::vector<GuiItem> out;
    for (auto& i : S().drawn)
        if (i.kind == GuiItem::Kind::Button) out.push_back(i);
    return out;
}

void Gui::BeginPass() {
    auto& s = S();
    s.drawing.clear();
    s.pending = std::move(s.queued);
    s.queued.clear();
    s.layoutY = 0;
    s.inPass = true;
}

void Gui::EndPass() {
    auto& s = S();
    s.drawn = std::move(s.drawing);
    s.drawing.clear();
    s.pending.clear();  // a click on no button goes nowhere
    s.inPass = false;
}

bool Gui::InPass() {
    return S().inPass;
}

void Gui::Reset() {
    S() = GuiState{};
}

}  // namespace cab
