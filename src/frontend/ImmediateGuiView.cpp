/*
 * Draws the buttons and labels that Gui::Drawn lists and turns a press and release on one button
 * into a queued click. The list is in pixels while drawing and the pointer use points, so
 * pixelsPerPoint converts between them. Between the two events only the button's rectangle is
 * remembered.
 */
#include "frontend/ImmediateGuiView.h"

#include <imgui.h>

#include <algorithm>

namespace cab::frontend {

std::optional<Rect> ImmediateGuiView::ButtonAt(Vector2 px) {
    const auto& items = Gui::Drawn();
    // Searched from the back, so where buttons overlap the one drawn last wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->kind == GuiItem::Kind::Button && it->rect.Contains(px)) return it->rect;
    return std::nullopt;
}

void ImmediateGuiView::Draw(ImDrawList* dl, const GuiSpace& space, const FontSource& fonts) const {
    const float k = 1.0f / space.pixelsPerPoint;
    for (const GuiItem& g : Gui::Drawn()) {
        ImVec2 a(g.rect.x * k, g.rect.y * k),
            b((g.rect.x + g.rect.width) * k, (g.rect.y + g.rect.height) * k);
        // Text is half the item's height within limits: 30 points high gives 15, 60 gives 22.
        float size = std::clamp((b.y - a.y) * 0.5f, 11.0f, 22.0f);
        ImFont* f = fonts(size, false);
        ImVec2 m = f->CalcTextSizeA(size, 1e9f, 0, g.text.c_str());
        if (g.kind == GuiItem::Kind::Button) {
            bool down = pressed_ && *pressed_ == g.rect;
            dl->AddRectFilled(a, b, down ? IM_COL32(30, 30, 30, 230) : IM_COL32(60, 60, 60, 215), 4.0f);
            dl->AddRect(a, b, IM_COL32(150, 150, 150, 230), 4.0f);
            dl->AddText(f, size, ImVec2((a.x + b.x - m.x) * 0.5f, (a.y + b.y - m.y) * 0.5f), IM_COL32_WHITE,
                        g.text.c_str());
        } else {
            dl->AddText(f, size, ImVec2(a.x, a.y), IM_COL32_WHITE, g.text.c_str());
        }
    }
}

bool ImmediateGuiView::Press(Vector2 gui, const GuiSpace& space) {
    pressed_ = ButtonAt(gui * space.pixelsPerPoint);
    return pressed_.has_value();
}

bool ImmediateGuiView::Release(Vector2 gui, const GuiSpace& space) {
    if (!pressed_) return false;
    Vector2 px = gui * space.pixelsPerPoint;
    auto under = ButtonAt(px);
    // A button that moved or changed size since the press no longer matches and gets no click.
    if (under && *under == *pressed_) Gui::QueueClick(px.x, px.y);
    pressed_.reset();
    // True even when the pointer slid off, since the press had belonged to the GUI.
    return true;
}

}  // namespace cab::frontend
