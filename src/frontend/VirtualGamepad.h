#pragma once
// A game controller that exists only in software: SDL's virtual joystick, laid out as a game
// controller, so SDL reports it (plugged in, buttons, sticks, pulled out) through its event queue
// exactly as it reports a real pad. For tests and for automation (`gamepad` requests), since no
// input tool presses a pad's buttons.
#include <string>

typedef struct _SDL_Joystick SDL_Joystick;

namespace cab::frontend {

class VirtualGamepad {
public:
    // Plugs it in; ok() says whether SDL took it (error() why not).
    explicit VirtualGamepad(const std::string& name);
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool ok() const { return joystick_ != nullptr; }
    const std::string& error() const { return error_; }
    // SDL's own button and axis numbers (SDL_GameControllerButton, SDL_GameControllerAxis).
    void Button(int button, bool down);
    void Axis(int axis, short value);
    void Unplug();

private:
    std::string name_, error_;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace cab::frontend
