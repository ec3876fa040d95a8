#pragma once
// The on-screen controls a phone player has, fed by mouse drags and touches that the HUD did not
// take, plus the keyboard:
//   left half of the screen   a floating joystick: where the drag starts is its centre, the knob
//                             offset (up to its radius) gives "Horizontal" / "Vertical" in -1..1;
//                             WASD and the arrow keys give the same axes when no stick is held
//   right half of the screen  a touch pad: the drag's movement in each tick gives "Horizontal2" /
//                             "Vertical2" (the camera), 0 when the finger rests
// Axes are written to Input just before each tick; touch pad movement is used up by the tick.
#include <map>

#include "platform/core/MathTypes.h"

struct ImDrawList;

namespace cab::frontend {

struct KeyAxes {
    bool left = false, right = false, up = false, down = false;
};

class VirtualControls {
public:
    // `gui` positions are GUI points; `viewSize` the GUI size of the window.
    // True when the press started a stick or a pad (always, unless disabled).
    bool Press(int pointer, Vector2 gui, Vector2 viewSize);
    void Move(int pointer, Vector2 gui);
    void Release(int pointer);
    void ReleaseAll();
    void SetKeys(const KeyAxes& keys) { keys_ = keys; }
    void SetEnabled(bool on);

    // Writes the four axes into Input (call right before a tick), then forgets pad movement. An axis
    // is written only when its value changed since this wrote it last, so values that automation set
    // stand while the player touches nothing.
    void FeedTick();
    Vector2 Stick() const;       // what "Horizontal"/"Vertical" get
    Vector2 PadPending() const;  // pad movement waiting for the next tick, in axis units

    void Draw(ImDrawList* dl, float uiScale) const;

    float stickRadius = 70.0f;     // GUI points at ui scale 1
    float padSensitivity = 0.05f;  // axis units per GUI point of movement
    float uiScale = 1.0f;

private:
    struct Stick_ {
        int pointer;
        Vector2 centre, knob;
    };
    struct Pad {
        int pointer;
        Vector2 last;
    };
    std::map<int, Stick_> sticks_;
    std::map<int, Pad> pads_;
    Vector2 padDelta_{0, 0};
    KeyAxes keys_;
    bool enabled_ = true;
    Vector4 written_{0, 0, 0, 0};
};

}  // namespace cab::frontend
