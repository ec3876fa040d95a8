#pragma once
// A left-button mouse event on the window `windowId` at (x, y) pixels from its top-left corner, put
// on SDL's queue as a player's mouse puts it there; a motion holds the left button.
#include <SDL.h>

namespace cab::testing {

inline void PushMouse(Uint32 windowId, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace cab::testing
