// Keyboard use of the UI: the focus kept on a usable control, moved by the arrows to the nearest
// one that way and by Tab in scene order, Return presses it, and the newest open NavigationGroup
// keeps the keyboard to itself, Escape running its onCancel.
#include "platform/engine/EventSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cab {
namespace {

// Builds the same screen for each test: a menu that is open, a dialog that is closed, and one
// EventSystem. The maps are keyed by button name, so tests can compare names and not pointers.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        // Input state is global, so it is reset before and after each test; a key left down would
        // carry over to the next one.
        Input::Reset();
        SceneObject* root = world.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        canvas = root;
        // A menu of a 2 x 2 grid, and a dialog over it (closed) with two buttons of its own.
        menu = Panel("Menu");
        // Positive y is up, so A and B are the upper row. The order of creation is also the scene
        // order that Tab follows: A, B, C, D.
        for (auto [name, x, y] :
             {std::tuple{"A", -100, 50}, {"B", 100, 50}, {"C", -100, -50}, {"D", 100, -50}})
            Add(name, menu, x, y);
        dialog = Panel("Dialog");
        Add("Yes", dialog, -80, 0);
        Add("No", dialog, 80, 0);
        // Names the second button on purpose, so a test can tell this choice from the plain first
        // one in scene order.
        dialog->GetComponent<NavigationGroup>()->firstSelected = buttons["No"];
        // The call is stored as object, method name and argument, so Escape ends up calling
        // SetActive(false) on the dialog.
        dialog->GetComponent<NavigationGroup>()->onCancel.Add(*dialog, "SetActive", MethodArg(false));
        dialog->SetActive(false);
        keyboard = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
        // One tick lets the EventSystem pick its first focus, so tests begin with A focused.
        world.Tick();
    }
    void TearDown() override { Input::Reset(); }

    SceneObject* Panel(const std::string& name) {
        SceneObject* p = world.CreateObject(name, &canvas->transform());
        auto* rt = p->AddComponent<RectTransform>();
        // Anchors from corner to corner with no extra size make the panel fill the canvas, so the
        // buttons of both panels share one area.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        p->AddComponent<NavigationGroup>();
        return p;
    }
    void Add(const std::string& name, SceneObject* parent, float x, float y) {
        SceneObject* o = world.CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {80, 40};
        auto* b = o->AddComponent<Button>();
        // `name` is captured by copy, because the listener outlives this call.
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        buttons[name] = b;
    }
    // Holds the key for one tick and releases it for another, so pressing the same key again
    // counts as a new press. Each call takes two ticks.
    void Press(KeyCode key) {
        Input::FeedKey(key, true);
        world.Tick();
        Input::FeedKey(key, false);
        world.Tick();
    }
    // Gives an empty string when nothing has the focus.
    std::string Focused() const {
        Selectable* s = keyboard->currentSelected.Get();
        return s ? s->gameObject().name : "";
    }

    World world;
    SceneObject *canvas = nullptr, *menu = nullptr, *dialog = nullptr;
    EventSystem* keyboard = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(EventSystemTest, ArrowsMoveToTheNearestControlThatWayAndTabGoesRound) {
    EXPECT_EQ(Focused(), "A") << "the open panel's first control";
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "B");
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "D");
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "D") << "nothing further down";
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "C");
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "D");
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A") << "round at the end";
    // The focus is on A here. With B unusable Tab goes on to C, and with D barred as well the next
    // Tab goes round to A.
    buttons["B"]->interactable = false;
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "C") << "an unusable control is passed over";
    buttons["D"]->navigable = false;
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A") << "so is one the focus may not land on";
}

TEST_F(EventSystemTest, ReturnPressesTheFocusedControl) {
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["B"], 1);
    EXPECT_EQ(clicks["A"], 0);
    // Hides the very button that has the focus; the following tick has to find it a new one.
    buttons["B"]->gameObject().SetActive(false);
    world.Tick();
    EXPECT_EQ(Focused(), "A") << "a control that goes hands the focus on";
}

TEST_F(EventSystemTest, TheNewestPanelKeepsTheKeyboardAndEscapeCancelsIt) {
    Press(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "C");
    dialog->SetActive(true);
    world.Tick();
    EXPECT_EQ(Focused(), "No") << "the dialog's own first control";
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "Yes");
    // The menu's C lies below and to the left of Yes, so a search not limited to the dialog could
    // go there. The two Tabs then go round the dialog's two buttons.
    Press(KeyCode::DownArrow);
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_TRUE(Focused() == "Yes" || Focused() == "No") << "the menu behind is out of reach: " << Focused();
    Press(KeyCode::Escape);
    EXPECT_FALSE(dialog->activeSelf()) << "its onCancel closed it";
    // The focus was on C before the dialog opened; it comes back to the menu's first control, not
    // to that one.
    EXPECT_EQ(Focused(), "A") << "the menu has the keyboard again";
    EXPECT_EQ(clicks["Yes"] + clicks["No"], 0);
}

TEST_F(EventSystemTest, KeptToOpenPanelsItLeavesTheKeyboardAloneWhileNoneIsOpen) {
    keyboard->groupsOnly = true;
    // Only the group is switched off: the menu's buttons stay active and usable, so it is
    // `groupsOnly` that keeps the focus off them.
    menu->GetComponent<NavigationGroup>()->SetEnabled(false);  // a HUD, not a panel
    world.Tick();
    EXPECT_EQ(Focused(), "") << "no panel open: nothing takes the focus";
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["A"] + clicks["B"] + clicks["C"] + clicks["D"], 0);
    dialog->SetActive(true);
    world.Tick();
    EXPECT_EQ(Focused(), "No");
    Press(KeyCode::Return);
    // Counts one press only: the Return sent while no panel was open was not kept for later.
    EXPECT_EQ(clicks["No"], 1);
}

}  // namespace
}  // namespace cab
