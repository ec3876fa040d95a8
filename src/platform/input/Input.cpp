/*
 * Keeps one process-wide input state: the feeds write it as events arrive, and the getters only
 * read it. A feed notes its event with InputRecord before it changes the state, and sets the
 * device in use along the way. Button edges and touch movement build up over a tick until EndTick
 * clears them. Named axes live in a separate table, because their slots have to outlive a Reset
 * that replaces the rest.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/Debug.h"
#include "platform/input/InputRecord.h"

namespace cab {

namespace {

// One button's level and its edges. Edges are set only when the level changes, so a repeated press
// raises no second down. Feed(true) then Feed(false) within one tick leaves held false but down
// and up both true, so a tap shorter than a tick is still seen.
struct ButtonState {
    bool held = false, down = false, up = false;
    void Feed(bool press) {
        if (press && !held) down = true;
        if (!press && held) up = true;
        held = press;
    }
    void EndTick() { down = up = false; }
};

// A key, pad button or pad axis that was never fed has no map entry, and the getters read that as
// up or 0.
struct InputState {
    std::array<ButtonState, Input::kMouseButtons> mouse;
    std::map<KeyCode, ButtonState> keys;
    Vector2 mouse_{0, 0};
    std::vector<Touch> touches;
    std::map<PadButton, ButtonState> pad;
    std::map<PadAxis, float> padAxes;
    std::string gamepad;
    InputDevice device = InputDevice::Keyboard;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
InputState& S() {
    static InputState s;
    return s;
}

const std::string& KeyboardName() {
    static const std::string name = "Keyboard";
    return name;
}

void UseKeyboard() {
    S().device = InputDevice::Keyboard;
}

// Without a pad name the device stays as it is, so activeDeviceName never has to report a nameless
// gamepad.
void UseGamepad() {
    if (!S().gamepad.empty()) S().device = InputDevice::Gamepad;
}

// Axes by slot; a name keeps its slot for the life of the program, so handles stay good.
struct AxisTable {
    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, int, std::less<>> slots;
    std::vector<float> values;
};

AxisTable& Axes() {
    static AxisTable t;
    return t;
}

// A new name takes the next index: the first gets 0, the second 1. The map and the vector grow
// together and nothing is removed from either, which keeps each slot a valid index.
int SlotOf(std::string_view name) {
    AxisTable& t = Axes();
    auto it = t.slots.find(name);
    if (it != t.slots.end()) return it->second;
    const int slot = static_cast<int>(t.values.size());
    t.slots.emplace(std::string(name), slot);
    t.values.push_back(0.f);
    return slot;
}

bool ValidButton(int b) {
    return b >= 0 && b < Input::kMouseButtons;
}

// The pointer goes into the touches vector, so it holds only until a touch is added or removed.
Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Ending(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

Input::Axis Input::AxisNamed(std::string_view name) {
    return Axis{SlotOf(name)};
}

// A default handle has slot -1 and reads 0, as does a slot beyond the table.
float Input::GetAxisRaw(Axis axis) {
    const auto& values = Axes().values;
    return axis.slot >= 0 && axis.slot < static_cast<int>(values.size()) ? values[axis.slot] : 0.f;
}

float Input::GetAxis(Axis axis) {
    return std::clamp(GetAxisRaw(axis), -1.f, 1.f);
}

// Unlike AxisNamed, reading by name adds no slot for an unknown name.
float Input::GetAxisRaw(std::string_view name) {
    const AxisTable& t = Axes();
    auto it = t.slots.find(name);
    return it == t.slots.end() ? 0.f : t.values[it->second];
}

float Input::GetAxis(std::string_view name) {
    return std::clamp(GetAxisRaw(name), -1.f, 1.f);
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().mouse[b].held;
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().mouse[b].down;
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().mouse[b].up;
}
Vector3 Input::mousePosition() {
    return {S().mouse_.x, S().mouse_.y, 0};
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Debug::LogError("Input.GetTouch(" + std::to_string(index) + "): only " +
                        std::to_string(touchCount()) + " touches");
        return {};
    }
    return S().touches[index];
}

bool Input::GetKey(KeyCode k) {
    auto it = S().keys.find(k);
    return it != S().keys.end() && it->second.held;
}
bool Input::GetKeyDown(KeyCode k) {
    auto it = S().keys.find(k);
    return it != S().keys.end() && it->second.down;
}
bool Input::GetKeyUp(KeyCode k) {
    auto it = S().keys.find(k);
    return it != S().keys.end() && it->second.up;
}
bool Input::anyKeyDown() {
    for (auto& [k, s] : S().keys)
        if (s.down) return true;
    for (auto& m : S().mouse)
        if (m.down) return true;
    for (auto& [b, s] : S().pad)
        if (s.down) return true;
    return false;
}

bool Input::GetPadButton(PadButton b) {
    auto it = S().pad.find(b);
    return it != S().pad.end() && it->second.held;
}
bool Input::GetPadButtonDown(PadButton b) {
    auto it = S().pad.find(b);
    return it != S().pad.end() && it->second.down;
}
bool Input::GetPadButtonUp(PadButton b) {
    auto it = S().pad.find(b);
    return it != S().pad.end() && it->second.up;
}

// Rescales what lies beyond the dead zone so the value starts from 0 at its edge instead of
// jumping. A held 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -1 stays -1 because copysign puts the
// sign back.
float Input::GetPadAxis(PadAxis a) {
    auto it = S().padAxes.find(a);
    if (it == S().padAxes.end()) return 0;
    const float v = std::clamp(it->second, -1.f, 1.f), m = std::fabs(v);
    if (m <= kPadDeadZone) return 0;
    return std::copysign((m - kPadDeadZone) / (1 - kPadDeadZone), v);
}

InputDevice Input::activeDevice() {
    return S().device;
}

const std::string& Input::activeDeviceName() {
    return S().device == InputDevice::Gamepad ? S().gamepad : KeyboardName();
}

const std::string& Input::gamepadName() {
    return S().gamepad;
}

namespace {
Json At(Vector2 p) {
    return Json::array({p.x, p.y});
}
template <class E>
Json Named(E e) {
    return TypeOf<E>().ToJson(&e);
}
}  // namespace

void Input::SetAxis(std::string_view name, float value) {
    if (value != value) value = 0;              // NaN from a broken device reads as centred
    float& held = Axes().values[SlotOf(name)];  // an axis never set holds 0
    // Listening is asked first, so the record is built only for a recorder, and only when the
    // value changes.
    if (InputRecord::Listening() && held != value) InputRecord::Note({{"axis", name}, {"v", value}});
    held = value;
}

void Input::SetMousePosition(Vector2 p) {
    if (InputRecord::Listening() && p != S().mouse_) InputRecord::Note({{"mouse", At(p)}});
    S().mouse_ = p;
}

void Input::FeedPointer(int button, bool down, Vector2 position) {
    InputRecord::Note({{"pointer", button}, {"down", down}, {"at", At(position)}});
    UseKeyboard();
    S().mouse_ = position;
    // An unknown button has still moved the pointer and taken the device; only its press is
    // dropped.
    if (!ValidButton(button)) return;
    S().mouse[button].Feed(down);
}

// A finger that begins at (10,10) and moves to (15,10) in the same tick stays Began at (15,10)
// with no delta. In a later tick, moves to (18,10) and (20,12) add up to a delta of (5,2) and the
// phase Moved.
void Input::FeedTouch(int fingerId, Vector2 position, TouchPhase phase) {
    InputRecord::Note({{"touch", fingerId}, {"phase", Named(phase)}, {"at", At(position)}});
    UseKeyboard();
    Touch* t = FindTouch(fingerId);
    if (phase == TouchPhase::Began || !t) {
        if (!t && Ending(phase)) return;
        if (!t) {
            S().touches.push_back({});
            t = &S().touches.back();
        }
        *t = Touch{fingerId, position, {0, 0}, TouchPhase::Began};
        return;
    }
    if (Ending(t->phase)) return;  // already over this tick
    // Uses the old position, so it has to run before the next line overwrites it.
    if (t->phase != TouchPhase::Began) t->deltaPosition += position - t->position;
    t->position = position;
    if (Ending(phase))
        t->phase = phase;
    else if (t->phase != TouchPhase::Began)
        t->phase = (phase == TouchPhase::Stationary && t->phase != TouchPhase::Moved) ? TouchPhase::Stationary
                                                                                      : TouchPhase::Moved;
}

void Input::FeedKey(KeyCode key, bool down) {
    InputRecord::Note({{"key", Named(key)}, {"down", down}});
    // Only a press claims the device: letting go of a key after taking up the pad leaves the pad
    // in use.
    if (down) UseKeyboard();
    S().keys[key].Feed(down);
}

void Input::FeedPadButton(PadButton button, bool down) {
    InputRecord::Note({{"pad", Named(button)}, {"down", down}});
    if (down) UseGamepad();
    S().pad[button].Feed(down);
}

void Input::FeedPadAxis(PadAxis axis, float value) {
    // NaN would slip through the clamp and never equal the stored value below, so it is replaced
    // first.
    if (value != value) value = 0;
    value = std::clamp(value, -1.f, 1.f);
    auto it = S().padAxes.find(axis);
    // A repeated value ends here, so a stick held steady at 0.7 does not take the device back from
    // the keyboard.
    if (it != S().padAxes.end() && it->second == value) return;
    InputRecord::Note({{"padAxis", Named(axis)}, {"v", value}});
    S().padAxes[axis] = value;
    if (std::fabs(value) > kPadDeadZone) UseGamepad();
}

void Input::SetGamepad(std::string_view name) {
    if (name == S().gamepad) return;
    InputRecord::Note({{"gamepad", name}});
    S().gamepad = std::string(name);
    // Changing from one pad name to another keeps the buttons, axes and device as they are.
    if (!name.empty()) return;
    // Feeding a release, rather than clearing the map, gives held buttons their up edge for this
    // tick.
    for (auto& [b, s] : S().pad) s.Feed(false);
    S().padAxes.clear();
    UseKeyboard();
}

void Input::SetActiveDevice(InputDevice device) {
    if (device == S().device) return;
    InputRecord::Note({{"device", Named(device)}});
    if (device == InputDevice::Gamepad)
        UseGamepad();
    else
        UseKeyboard();
}

void Input::EndTick() {
    for (auto& m : S().mouse) m.EndTick();
    for (auto& [k, s] : S().keys) s.EndTick();
    for (auto& [b, s] : S().pad) s.EndTick();
    auto& touches = S().touches;
    // Ended touches go before the loop below, which would otherwise turn them stationary and keep
    // them for good.
    touches.erase(
        std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return Ending(t.phase); }),
        touches.end());
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void Input::Reset() {
    S() = InputState{};
    auto& values = Axes().values;
    // Zeroed in place, not cleared, so slots already handed out still point at their own axis.
    std::fill(values.begin(), values.end(), 0.f);
}

}  // namespace cab
