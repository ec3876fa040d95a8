/*
 * Maps the player's actions to keys through one process-wide array indexed by action. Two rules
 * hold throughout: an action has only a key that Allowed accepts, and no key serves two actions.
 * Bind and SetAll check both before they write, so a refused change leaves the array untouched.
 * KeyOf reads the array directly, while ActionOf searches it the other way.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>

namespace cab {

namespace {

// In the order of InputAction, since the action's number is the index: up W, down S, left A, right
// D, pause Escape.
constexpr std::array<KeyCode, KeyBindings::kActions> kDefaults = {KeyCode::W, KeyCode::S, KeyCode::A,
                                                                  KeyCode::D, KeyCode::Escape};

std::array<KeyCode, KeyBindings::kActions>& Keys() {
    static std::array<KeyCode, KeyBindings::kActions> keys = kDefaults;
    return keys;
}

// Keeps a number outside the enum within the array: 9 becomes 4, the last index, which is Pause.
size_t Index(InputAction a) {
    return std::min(static_cast<size_t>(a), static_cast<size_t>(KeyBindings::kActions - 1));
}

}  // namespace

KeyCode KeyBindings::KeyOf(InputAction action) {
    return Keys()[Index(action)];
}

KeyCode KeyBindings::DefaultKeyOf(InputAction action) {
    return kDefaults[Index(action)];
}

// When no action has the key, `action` is left as the caller passed it.
bool KeyBindings::ActionOf(KeyCode key, InputAction& action) {
    for (InputAction a : kAll)
        if (KeyOf(a) == key) {
            action = a;
            return true;
        }
    return false;
}

bool KeyBindings::IsMenuKey(KeyCode key) {
    switch (key) {
        case KeyCode::Escape:
        case KeyCode::Space:
        case KeyCode::Return:
        case KeyCode::Backspace:
        case KeyCode::Tab:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
            return true;
        default:
            return false;
    }
}

bool KeyBindings::Allowed(InputAction action, KeyCode key) {
    if (key == KeyCode::None) return false;
    // BackQuote is the last key in the enum, so larger numbers are refused. A key added after it
    // would need this limit moved.
    if (!IsMenuKey(key)) return static_cast<int>(key) <= static_cast<int>(KeyCode::BackQuote);
    return action == InputAction::Pause && key == KeyCode::Escape;
}

// With the defaults, giving MoveUp the S key hands W to MoveDown and reports Swapped. Giving Pause
// the W key is refused with byOther set, because MoveUp would receive Escape, which it may not
// have.
KeyBindings::Result KeyBindings::Bind(InputAction action, KeyCode key) {
    Result r;
    // A fresh Result already says Refused, with byOther false: the key itself is the reason.
    if (!Allowed(action, key)) return r;
    auto& keys = Keys();
    const KeyCode old = keys[Index(action)];
    if (old == key) {
        r.outcome = Outcome::Unchanged;
        return r;
    }
    InputAction other;
    // The action's own key was dealt with above, so a holder found here is a different action.
    if (ActionOf(key, other)) {
        r.other = other;
        if (!Allowed(other, old)) {
            r.byOther = true;
            return r;
        }
        keys[Index(other)] = old;
        keys[Index(action)] = key;
        r.outcome = Outcome::Swapped;
        return r;
    }
    keys[Index(action)] = key;
    r.outcome = Outcome::Bound;
    return r;
}

// The set is read in the order of kAll, and is copied only after the whole of it has passed.
bool KeyBindings::SetAll(const std::array<KeyCode, kActions>& set) {
    for (size_t i = 0; i < set.size(); ++i) {
        if (!Allowed(kAll[i], set[i])) return false;
        // Comparing with the earlier entries alone is enough to meet each pair once.
        for (size_t j = 0; j < i; ++j)
            if (set[j] == set[i]) return false;
    }
    Keys() = set;
    return true;
}

void KeyBindings::ResetToDefaults() {
    Keys() = kDefaults;
}

// Builds both forms in one pass, since only the last name settles which one fits. The defaults
// give "WASD"; with MoveUp on the left shift it is "Left Shift/A/S/D".
std::string KeyBindings::WalkingKeysName() {
    const std::array<InputAction, 4> order = {InputAction::MoveUp, InputAction::MoveLeft,
                                              InputAction::MoveDown, InputAction::MoveRight};
    std::string joined, slashed;
    bool single = true;
    for (InputAction a : order) {
        const std::string name = KeyName(KeyOf(a));
        single = single && name.size() == 1;
        joined += name;
        slashed += (slashed.empty() ? "" : "/") + name;
    }
    return single ? joined : slashed;
}

// Letters and digits are worked out by their distance from the first of their run, so A to Z,
// Alpha0 to Alpha9 and Keypad0 to Keypad9 must stay consecutive in KeyCode. D is 3 past A and
// gives 'A' + 3.
std::string KeyBindings::KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    if (k >= static_cast<int>(KeyCode::Keypad0) && k <= static_cast<int>(KeyCode::Keypad9))
        return "Keypad " + std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Keypad0))));
    switch (key) {
        case KeyCode::None:
            return "none";
        case KeyCode::Escape:
            return "Escape";
        case KeyCode::Space:
            return "Space";
        case KeyCode::Return:
            return "Return";
        case KeyCode::Backspace:
            return "Backspace";
        case KeyCode::Tab:
            return "Tab";
        case KeyCode::UpArrow:
            return "Up";
        case KeyCode::DownArrow:
            return "Down";
        case KeyCode::LeftArrow:
            return "Left";
        case KeyCode::RightArrow:
            return "Right";
        case KeyCode::LeftShift:
            return "Left Shift";
        case KeyCode::RightShift:
            return "Right Shift";
        case KeyCode::LeftControl:
            return "Left Ctrl";
        case KeyCode::RightControl:
            return "Right Ctrl";
        case KeyCode::LeftAlt:
            return "Left Alt";
        case KeyCode::RightAlt:
            return "Right Alt";
        case KeyCode::Comma:
            return ",";
        case KeyCode::Period:
            return ".";
        case KeyCode::Slash:
            return "/";
        case KeyCode::Semicolon:
            return ";";
        case KeyCode::Quote:
            return "'";
        case KeyCode::LeftBracket:
            return "[";
        case KeyCode::RightBracket:
            return "]";
        case KeyCode::Minus:
            return "-";
        case KeyCode::Equals:
            return "=";
        case KeyCode::Backslash:
            return "\\";
        case KeyCode::BackQuote:
            return "`";
        // A value without a name of its own still gives readable text, made from its number.
        default:
            return "key " + std::to_string(k);
    }
}

}  // namespace cab
