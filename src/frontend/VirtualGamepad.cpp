/*
 * Attaches a virtual SDL joystick and opens it, so that button and axis values set here come back
 * through SDL as device input. An open joystick_ marks the pad as plugged in, and the setters do
 * nothing without it.
 */
#include "frontend/VirtualGamepad.h"

#include <SDL.h>

namespace cab::frontend {

VirtualGamepad::VirtualGamepad(const std::string& name) : name_(name) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name_.c_str();
    index_ = SDL_JoystickAttachVirtualEx(&d);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) error_ = SDL_GetError();
}

VirtualGamepad::~VirtualGamepad() {
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualGamepad::Button(int button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualGamepad::Axis(int axis, short value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualGamepad::Unplug() {
    // Lets the destructor call this again after an explicit Unplug without closing the joystick
    // twice.
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
}

}  // namespace cab::frontend
