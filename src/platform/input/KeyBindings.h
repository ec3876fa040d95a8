#pragma once
// The player's actions on the keyboard, each on one key the player may change. The window reads
// them (walking, pause); the menus' own keys (arrows, Tab, Return, Space, Escape) are kept for
// moving through screens and are never given to another action, except where an action says it
// may have one (the pause lives on Escape unless the player moves it).
//
// Binding a key that another action holds swaps the two when the other can take the freed key;
// otherwise it is refused. The arrows walk as well, whatever the walking keys are.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/TypeDesc.h"
#include "platform/input/Input.h"

namespace cab {

enum class InputAction { MoveUp, MoveDown, MoveLeft, MoveRight, Pause };
CAB_ENUM(InputAction, MoveUp, MoveDown, MoveLeft, MoveRight, Pause)

class KeyBindings {
public:
    static constexpr int kActions = 5;
    static constexpr std::array<InputAction, kActions> kAll = {InputAction::MoveUp, InputAction::MoveDown,
                                                               InputAction::MoveLeft, InputAction::MoveRight,
                                                               InputAction::Pause};

    enum class Outcome {
        Bound,      // the action has the key now
        Unchanged,  // it had it already
        Swapped,    // the other action that had the key took the action's old one
        Refused,    // a key of the menus, or one the other action may not give up
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        InputAction other = InputAction::MoveUp;  // Swapped / Refused by another action: that action
        bool byOther = false;                     // Refused because another action holds it
    };

    static KeyCode KeyOf(InputAction action);
    static KeyCode DefaultKeyOf(InputAction action);
    // The action on `key`, if any.
    static bool ActionOf(KeyCode key, InputAction& action);
    static Result Bind(InputAction action, KeyCode key);
    // Sets every action at once (a saved set); false, leaving the bindings alone, when the set
    // gives one key to two actions or a key an action may not have.
    static bool SetAll(const std::array<KeyCode, kActions>& keys);
    static void ResetToDefaults();

    // May `action` have `key`? Bindable keys and, for the pause, Escape.
    static bool Allowed(InputAction action, KeyCode key);
    // Keys of the menus (arrows, Tab, Return, Space, Escape, Backspace).
    static bool IsMenuKey(KeyCode key);

    static bool Held(InputAction action) { return Input::GetKey(KeyOf(action)); }
    static bool Down(InputAction action) { return Input::GetKeyDown(KeyOf(action)); }

    // The key as a player reads it: "W", "Escape", "Left Shift", "7", "Keypad 7".
    static std::string KeyName(KeyCode key);
    // The four walking keys in the order players say them (forward, left, back, right): "WASD" when
    // each is one character, else their names with slashes ("I/J/K/Left Shift").
    static std::string WalkingKeysName();
};

}  // namespace cab
