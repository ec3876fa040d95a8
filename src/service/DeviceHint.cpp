#include "service/DeviceHint.h"

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

std::string DeviceHint::Wanted() const {
    if (cab::Input::activeDevice() != cab::InputDevice::Gamepad) return keyboard;
    std::string s = gamepad;
    const std::string& name = cab::Input::activeDeviceName();
    for (size_t at = s.find("{pad}"); at != std::string::npos; at = s.find("{pad}", at + name.size()))
        s.replace(at, 5, name);
    return s;
}

void DeviceHint::Start() {
    started_ = true;
    Update();
}

void DeviceHint::Update() {
    std::string want = Wanted();
    if (started_ && want == shown_) return;
    auto* text = gameObject().GetComponent<cab::Text>();
    if (!text) return;
    shown_ = std::move(want);
    text->text = shown_;
}
