// The player's keys: binding a free key, the same key, a key another action holds (swapped when
// that action can take the freed key, refused when not), the menus' keys refused, a saved set that
// does not hold together refused whole, and the names a player reads.
#include "platform/input/KeyBindings.h"

#include <gtest/gtest.h>

namespace cab {
namespace {

using Outcome = KeyBindings::Outcome;

// Bindings and key state belong to the whole process, so the fixture resets both before and after
// a test. Without that, a key bound or fed as pressed in one test would still count in the next.
class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyBindings::ResetToDefaults();
        Input::Reset();
    }
    void TearDown() override {
        KeyBindings::ResetToDefaults();
        Input::Reset();
    }
};

TEST_F(KeyBindingsTest, DefaultsAreWasdAndEscape) {
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveUp), KeyCode::W);
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveDown), KeyCode::S);
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveLeft), KeyCode::A);
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveRight), KeyCode::D);
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::Pause), KeyCode::Escape);
}

TEST_F(KeyBindingsTest, BindingSwapsOrRefusesAsTheKeysAllow) {
    // A row holds the request, the expected outcome and the keys of two actions afterwards. The
    // second action shows whether the request reached further than it should: in a swap it is the
    // former holder of the key, elsewhere it has to keep its default.
    struct Case {
        const char* what;
        InputAction action;
        KeyCode key;
        Outcome outcome;
        KeyCode actionAfter;
        InputAction other;
        KeyCode otherAfter;
    };
    // In the swap row MoveUp asks for D, which MoveRight holds, so MoveUp gets D and MoveRight
    // gets the freed W. Pause asking for W would hand Escape to MoveUp in the same way, and since
    // walking may not sit on Escape, both actions keep what they had.
    const Case cases[] = {
        {"a free key", InputAction::MoveUp, KeyCode::E, Outcome::Bound, KeyCode::E, InputAction::MoveDown,
         KeyCode::S},
        {"its own key", InputAction::MoveLeft, KeyCode::A, Outcome::Unchanged, KeyCode::A,
         InputAction::MoveRight, KeyCode::D},
        {"another walking key: swapped", InputAction::MoveUp, KeyCode::D, Outcome::Swapped, KeyCode::D,
         InputAction::MoveRight, KeyCode::W},
        {"a walking key for the pause: swapped would put walking on Escape", InputAction::Pause, KeyCode::W,
         Outcome::Refused, KeyCode::Escape, InputAction::MoveUp, KeyCode::W},
        {"a menu key for walking", InputAction::MoveUp, KeyCode::UpArrow, Outcome::Refused, KeyCode::W,
         InputAction::MoveDown, KeyCode::S},
        {"Escape for walking", InputAction::MoveDown, KeyCode::Escape, Outcome::Refused, KeyCode::S,
         InputAction::Pause, KeyCode::Escape},
        {"Return for the pause", InputAction::Pause, KeyCode::Return, Outcome::Refused, KeyCode::Escape,
         InputAction::MoveUp, KeyCode::W},
        {"a free key for the pause", InputAction::Pause, KeyCode::P, Outcome::Bound, KeyCode::P,
         InputAction::MoveUp, KeyCode::W},
        {"no key", InputAction::MoveUp, KeyCode::None, Outcome::Refused, KeyCode::W, InputAction::MoveDown,
         KeyCode::S},
    };
    for (const Case& c : cases) {
        // Rows are judged from the defaults. Without this reset the E bound by the first row would
        // stay on MoveUp, and the swap row would hand MoveRight E instead of W.
        KeyBindings::ResetToDefaults();
        const KeyBindings::Result r = KeyBindings::Bind(c.action, c.key);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(KeyBindings::KeyOf(c.action), c.actionAfter) << c.what;
        EXPECT_EQ(KeyBindings::KeyOf(c.other), c.otherAfter) << c.what;
        // The action named in the result is compared for swaps alone, because in other rows
        // `other` may be an action the request had nothing to do with.
        if (c.outcome == Outcome::Swapped) {
            EXPECT_EQ(r.other, c.other) << c.what;
        }
    }
    // A refusal because the holder cannot take the freed key names the holder.
    KeyBindings::ResetToDefaults();
    // A belongs to MoveLeft, which would have to take Escape in return.
    const KeyBindings::Result r = KeyBindings::Bind(InputAction::Pause, KeyCode::A);
    EXPECT_TRUE(r.byOther);
    EXPECT_EQ(r.other, InputAction::MoveLeft);
}

TEST_F(KeyBindingsTest, ASetThatDoesNotHoldTogetherIsRefusedWhole) {
    using K = KeyCode;
    // Keys come in the order up, down, left, right, pause. The three refused sets differ from the
    // defaults in one place each, so the one bad key is the reason for the refusal.
    EXPECT_FALSE(KeyBindings::SetAll({K::W, K::W, K::A, K::D, K::Escape})) << "one key for two actions";
    EXPECT_FALSE(KeyBindings::SetAll({K::Tab, K::S, K::A, K::D, K::Escape})) << "a menu key for walking";
    EXPECT_FALSE(KeyBindings::SetAll({K::W, K::S, K::A, K::D, K::None}));
    // Had the second set been stored up to its bad key, MoveUp would now read Tab.
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveUp), K::W) << "a refused set changes nothing";
    EXPECT_TRUE(KeyBindings::SetAll({K::I, K::K, K::J, K::L, K::P}));
    EXPECT_EQ(KeyBindings::KeyOf(InputAction::MoveRight), K::L);
}

TEST_F(KeyBindingsTest, HeldAndDownFollowTheBoundKey) {
    // Actions are looked up through the binding at the time of the question, so W still arrives as
    // a pressed key but no longer answers for MoveUp.
    KeyBindings::Bind(InputAction::MoveUp, KeyCode::I);
    Input::FeedKey(KeyCode::W, true);
    EXPECT_FALSE(KeyBindings::Held(InputAction::MoveUp)) << "the old key no longer walks";
    Input::FeedKey(KeyCode::I, true);
    EXPECT_TRUE(KeyBindings::Held(InputAction::MoveUp));
    EXPECT_TRUE(KeyBindings::Down(InputAction::MoveUp));
    // The press belongs to the tick that ends here. Down is true just for that tick, while Held
    // goes on because no release was fed.
    Input::EndTick();
    EXPECT_TRUE(KeyBindings::Held(InputAction::MoveUp));
    EXPECT_FALSE(KeyBindings::Down(InputAction::MoveUp));
}

TEST_F(KeyBindingsTest, KeysAreNamedAsAPlayerReadsThem) {
    const std::pair<KeyCode, const char*> names[] = {
        {KeyCode::W, "W"},
        {KeyCode::Alpha7, "7"},
        {KeyCode::Keypad3, "Keypad 3"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::LeftShift, "Left Shift"},
        {KeyCode::Semicolon, ";"},
        {KeyCode::UpArrow, "Up"},
    };
    for (auto [key, name] : names) EXPECT_EQ(KeyBindings::KeyName(key), name);
    // The walking keys as the controls hint names them.
    EXPECT_EQ(KeyBindings::WalkingKeysName(), "WASD");
    // The hint lists up, left, down, right, which is why the new key for MoveUp comes first.
    KeyBindings::Bind(InputAction::MoveUp, KeyCode::I);
    EXPECT_EQ(KeyBindings::WalkingKeysName(), "IASD");
    // Single letters are run together, but one longer name puts slashes between all four;
    // otherwise the hint would read "IASLeft Shift".
    KeyBindings::Bind(InputAction::MoveRight, KeyCode::LeftShift);
    EXPECT_EQ(KeyBindings::WalkingKeysName(), "I/A/S/Left Shift");
}

}  // namespace
}  // namespace cab
