#pragma once
// Game controllers through SDL's game-controller API: opens each pad as SDL reports it (at start and
// when one is plugged in), closes it when it is pulled out, and turns its button and axis events
// into the engine's pad input (Gamepads). Needs no window.
#include <map>

#include "platform/input/Gamepads.h"

union SDL_Event;
struct _SDL_GameController;

namespace cab::frontend {

class SdlGamepads {
public:
    // Starts SDL's game-controller subsystem; without it (an error is logged) no pad is seen.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when `e` was a controller event (and was handled). While `blocked` (a full-screen ad
    // takes the input) no button is pressed and no stick pushed; releases and centring still count.
    bool Handle(const SDL_Event& e, bool blocked = false);
    void ReleaseAll() { pads_.ReleaseAll(); }
    // SDL's numbers for the engine's buttons and axes, and an engine axis value as SDL reads it.
    static int SdlButton(PadButton button);
    static int SdlAxis(PadAxis axis);
    static short SdlAxisValue(PadAxis axis, float value);
    int count() const { return pads_.count(); }

private:
    bool started_ = false;
    Gamepads pads_;
    std::map<int, _SDL_GameController*> open_;  // by SDL's joystick instance id
};

}  // namespace cab::frontend
