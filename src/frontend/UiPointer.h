#pragma once
// Pointers (the mouse and each finger) on the drawn widgets, as players expect them: a press picks
// the topmost drawn graphic under it; releasing over the same control clicks it (Button::Click,
// Toggle::Click, Text::ClickLink — the very calls automation makes); dragging moves a ScrollRect or
// a Slider and cancels the click. A press on a graphic that is no control is still taken by the UI
// (a panel's background blocks the joystick behind it).
#include <map>
#include <vector>

#include "frontend/UiRenderer.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cab::frontend {

class UiPointer {
public:
    static constexpr int kMouse = -1;  // pointer id of the mouse; fingers use their own ids

    // True when the UI took the press (some drawn graphic was under it).
    bool Press(int pointer, Vector2 gui, const std::vector<UiHit>& hits);
    void Move(int pointer, Vector2 gui, Vector2 guiDelta, const std::vector<UiHit>& hits,
              const GuiSpace& space);
    // True when the release clicked something.
    bool Release(int pointer, Vector2 gui, const std::vector<UiHit>& hits);
    // Mouse wheel over a scroll view; true when one took it.
    bool Wheel(Vector2 gui, float amount, const std::vector<UiHit>& hits, const GuiSpace& space);
    void Cancel(int pointer) { pointers_.erase(pointer); }
    void CancelAll() { pointers_.clear(); }

    bool Holds(int pointer) const { return pointers_.count(pointer) != 0; }
    UiPointerState State() const;

    // The topmost hit under `gui`, or -1.
    static int HitAt(Vector2 gui, const std::vector<UiHit>& hits);

private:
    struct Held {
        Ref<Selectable> control;  // clicked on release (Button or Toggle)
        Ref<Text> text;
        std::string link;
        Ref<ScrollRect> scroll;
        Ref<Slider> slider;
        Vector2 start{0, 0};
        bool dragging = false;
    };
    std::map<int, Held> pointers_;
    Ref<Selectable> hovered_;
};

}  // namespace cab::frontend
