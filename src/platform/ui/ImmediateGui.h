#pragma once
// The immediate-mode pass: components draw on-screen debug buttons from OnGUI(), every tick.
// World::Tick runs the pass (Gui::BeginPass, every OnGUI, Gui::EndPass).
//
// Coordinates here are GUI pixels: origin at the screen's TOP-LEFT corner, y down (unlike Input's
// bottom-left pointer positions), on Screen::width x Screen::height.
//
// Clicks are queued by the front end or automation (QueueClick) and answered in the next pass: the
// first Button drawn in that pass whose rectangle holds a click returns true, once; a click that
// falls on no button is dropped at the end of the pass. What each pass drew is kept until the next
// pass ends, so a front end can draw it and automation can list it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Rect.h"

namespace cab {

struct GuiItem {
    enum class Kind { Button, Label };
    Kind kind = Kind::Button;
    Rect rect;
    std::string text;
    bool clicked = false;  // buttons: pressed in that pass
};

class Gui {
public:
    static bool Button(Rect r, std::string_view label);
    static void Label(Rect r, std::string_view text);
    // Automatic layout: items stacked downwards from the top-left corner, each of `size`.
    static bool LayoutButton(std::string_view label, Vector2 size);
    static void LayoutLabel(std::string_view text, Vector2 size);

    static void QueueClick(float x, float y);
    // What the last complete pass drew, in drawing order.
    static const std::vector<GuiItem>& Drawn();
    static std::vector<GuiItem> DrawnButtons();

    static void BeginPass();
    static void EndPass();
    static bool InPass();
    static void Reset();
};

}  // namespace cab
