/*
 * Turns SDL game controller events into the engine's pad buttons and axes. Handle opens and closes
 * devices as they come and go, keeps the handles in open_ by SDL instance id, and passes
 * connections, buttons and axis values to pads_ under that same id. The static functions go the
 * other way, from engine names and values to SDL's, and reuse the same mapping tables.
 */
#include "frontend/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/Debug.h"

namespace cab::frontend {

namespace {

// Buttons without an engine counterpart give nullopt, and Handle then ignores them.
std::optional<PadButton> MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> MapAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Searches MapButton instead of keeping a second table, so the two directions cannot disagree. An
// unmapped SDL button yields nullopt, which never equals a button.
int SdlGamepads::SdlButton(PadButton button) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (MapButton(static_cast<Uint8>(b)) == button) return b;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

int SdlGamepads::SdlAxis(PadAxis axis) {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (MapAxis(static_cast<Uint8>(a)) == axis) return a;
    return SDL_CONTROLLER_AXIS_INVALID;
}

short SdlGamepads::SdlAxisValue(PadAxis axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (axis == PadAxis::LeftY || axis == PadAxis::RightY) value = -value;
    return static_cast<short>(value * 32767.0f);
}

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // The object stays usable without controllers: started_ remains false, so the destructor
        // does not quit a subsystem that never started.
        Debug::LogError(std::string("Game controllers are not available: ") + SDL_GetError());
        return;
    }
    started_ = true;
    // Pads plugged in before the start arrive as SDL_CONTROLLERDEVICEADDED events too.
}

SdlGamepads::~SdlGamepads() {
    // The handles must be closed while the subsystem is still running.
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns true for the controller events it knows, even when nothing came of them, and false for
// the rest. While blocked, connections are still tracked, but new presses and stick movements do
// not get through.
bool SdlGamepads::Handle(const SDL_Event& e, bool blocked) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; every later event names the instance id.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Debug::LogWarning(std::string("A game controller could not be opened: ") + SDL_GetError());
                return true;
            }
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (open_.count(id)) {
                // SDL counts opens of the same device, so this close undoes the second open and
                // leaves the handle in open_ valid.
                SDL_GameControllerClose(c);  // already open (reported at start and again)
                return true;
            }
            open_[id] = c;
            const char* name = SDL_GameControllerName(c);
            // SDL may have no name for a device and return null, which must not reach a string.
            pads_.Connect(id, name ? name : "");
            Debug::Log(std::string("Game controller connected: ") + (name ? name : "(no name)"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            int id = e.cdevice.which;
            if (auto it = open_.find(id); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                Debug::Log("Game controller disconnected");
            }
            pads_.Disconnect(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Releases still pass while blocked; otherwise a button held when blocking began would
            // stay down in pads_.
            if (blocked && e.type == SDL_CONTROLLERBUTTONDOWN) return true;
            if (auto b = MapButton(e.cbutton.button))
                pads_.Button(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = MapAxis(e.caxis.axis)) {
                // SDL's range is lopsided: -32768 / 32767 falls just below -1, so the result is
                // clamped.
                float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                // SDL's sticks read down as positive; the engine's read up (forward) as positive.
                if (*a == PadAxis::LeftY || *a == PadAxis::RightY) v = -v;
                // A blocked movement is sent as 0 and not dropped, so a stick already pushed comes
                // to rest at its next event.
                pads_.Axis(e.caxis.which, *a, blocked ? 0.0f : v);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace cab::frontend
