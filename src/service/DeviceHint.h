#pragma once
// A hint that names the controls of the device in use: its Text shows `keyboard` while the player
// uses the keyboard, mouse or touches, and `gamepad` while a controller is in use, with "{pad}"
// replaced by the controller's name; "{keys}" in `keyboard` is the player's walking keys ("WASD"
// unless moved in the settings). It switches the moment the player does.
#include <array>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/scene/Component.h"

class DeviceHint : public cab::Component {
public:
    std::string keyboard;
    std::string gamepad;

    void Start() override;
    void Update() override;
    // The text for the device in use now.
    std::string Wanted() const;

    CAB_COMPONENT(DeviceHint, cab::Component) {
        t.Field("keyboard", &DeviceHint::keyboard);
        t.Field("gamepad", &DeviceHint::gamepad);
    }

private:
    std::string shown_;
    bool started_ = false;
    // What the shown text was made from.
    bool named_ = false;
    cab::InputDevice device_{};
    std::string pad_;
    std::array<cab::KeyCode, cab::KeyBindings::kActions> keys_{};
};
