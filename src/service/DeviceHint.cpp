#include "service/DeviceHint.h"

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

std::string Replaced(std::string s, std::string_view mark, const std::string& with) {
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + with.size()))
        s.replace(at, mark.size(), with);
    return s;
}

}  // namespace

std::string DeviceHint::Wanted() const {
    if (cab::Input::activeDevice() != cab::InputDevice::Gamepad)
        return keyboard.find("{keys}") == std::string::npos
                   ? keyboard
                   : Replaced(keyboard, "{keys}", cab::KeyBindings::WalkingKeysName());
    return Replaced(gamepad, "{pad}", cab::Input::activeDeviceName());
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
