/*
 * Keeps a Text in step with the controls in use. Update compares the device, pad name and walking
 * keys with those behind the last text, and calls Wanted only when one of them differs.
 */
#include "service/DeviceHint.h"

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

std::string Replaced(std::string s, std::string_view mark, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that itself contains the mark
    // cannot loop forever.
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
    // Asked every tick: the text is made again only when what it names has changed (the device in
    // use, the pad's name or the player's keys).
    const cab::InputDevice device = cab::Input::activeDevice();
    const std::string& pad = cab::Input::activeDeviceName();
    std::array<cab::KeyCode, cab::KeyBindings::kActions> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = cab::KeyBindings::KeyOf(cab::KeyBindings::kAll[i]);
    if (named_ && device == device_ && keys == keys_ && pad == pad_) return;
    auto* text = gameObject().GetComponent<cab::Text>();
    // Returns before anything is recorded, so the next tick tries again until Start has run and a
    // Text exists.
    if (!started_ || !text) return;
    std::string want = Wanted();
    // A changed input can still give the same text, as when the pad's name changes while the
    // keyboard hint shows; the label is then left alone.
    if (want != shown_) {
        shown_ = std::move(want);
        text->text = shown_;
    }
    named_ = true;
    device_ = device;
    keys_ = keys;
    if (pad != pad_) pad_ = pad;
}
