// The mode selection: level buttons locked and unlocked from "LevelToUnlock", the flight-type
// cards' offer rule, the airlines' unlock and choice, and a locked level never starting.
#include <filesystem>
#include <fstream>
#include <optional>

#include "ProgressionFixture.h"
#include "platform/LogCapture.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/AirLineManager.h"
#include "progression/CheckStatus.h"
#include "progression/Controller.h"
#include "progression/Flight_Type.h"
#include "progression/LevelSelection.h"
#include "progression/Loading.h"
#include "progression/ProgressionTypes.h"
#include "state/SavedKeys.h"

namespace {

// The valid button indexes are 0 to 9, so kLevels itself is the first one out of range.
constexpr int kLevels = 10;

// Builds a selection scene by hand: level buttons with locks, two mode buttons with badges, and a
// controller with its loading panel. Tests write the settings store first and then call
// BuildSelection, since the buttons take their state from the store at the start.
class LevelSelectionTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        RegisterProgressionTypes();
        content =
            std::filesystem::temp_directory_path() / ("cabinora-selection-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "build.json")
            << R"({"scenes": [{"index": 0, "name": "Boot"}, {"index": 1, "name": "SelectionScene"},
                 {"index": 4, "name": "GamePlay"}]})";
        for (const char* name : {"Boot", "SelectionScene", "GamePlay"})
            std::ofstream(content / "scenes" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "objects": []})";
        scenes.emplace(world, cab::SceneLoader(content), cab::BuildList::Read(content));
        // Starting in SelectionScene lets a test see both that a locked level stays there and that
        // an open one leaves.
        ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("SelectionScene")));
    }
    void TearDown() override {
        scenes.reset();
        std::filesystem::remove_all(content);
        ProgressionFixture::TearDown();
    }
    // Adds the selection's own static references to the base reset, so that none points to a
    // component of an earlier test.
    void ResetStatics() override {
        ProgressionFixture::ResetStatics();
        LevelSelection::Instance.Reset();
        Flight_Type::Instance.Reset();
        AirLineManager::Instance.Reset();
        Controller::instance.Reset();
    }

    // The panel as the scene data builds it: per level a holder with the button (child 0) and its
    // lock (child 1); two mode buttons whose first child's first child is a badge.
    void BuildSelection() {
        cab::SceneObject* o = nullptr;
        selection = Inactive<LevelSelection>("Selection", o);
        selectionObject = o;
        for (int j = 0; j < kLevels; ++j) {
            cab::SceneObject* holder = Object("Level" + std::to_string(j));
            auto* button = Child<cab::Button>("Button", holder);
            // Buttons start unusable and locks start visible, so every open level a test finds was
            // opened by the refresh.
            button->interactable = false;
            locks.push_back(Object("Lock", holder));
            selection->LevelButtons.emplace_back(button);
        }
        for (int m = 0; m < 2; ++m) {
            auto* mode = Child<cab::Button>("Mode" + std::to_string(m));
            // The inner call runs first and makes the holder, and the badge goes inside it. That
            // gives the depth of mode button, first child, first child.
            badges.push_back(Object("Badge", Object("Badges", &mode->gameObject())));
            selection->Mode.emplace_back(mode);
        }
        cab::SceneObject* c = nullptr;
        auto* controller = Inactive<Controller>("Controller", c);
        loadingPanel = Object("Loading");
        loadingPanel->AddComponent<Loading>()->loadFillImage = Child<cab::Image>("Bar", loadingPanel);
        // Hidden until a level is really started, so its active flag tells the tests whether a
        // start was accepted.
        loadingPanel->SetActive(false);
        controller->Loading = loadingPanel;
        // The controller is activated before the selection, so it is there when the selection
        // starts.
        c->SetActive(true);
        o->SetActive(true);
        world.Tick();  // Starts: the buttons are refreshed
    }
    // Returns the card inactive with its offer hidden. The caller either activates it, which
    // applies the offer rule, or calls Starter directly.
    Flight_Type* Card(int value, cab::SceneObject*& btn) {
        cab::SceneObject* o = nullptr;
        auto* card = Inactive<Flight_Type>("Card" + std::to_string(value), o);
        btn = Object("Offer", o);
        btn->SetActive(false);
        card->Btn = btn;
        card->value = value;
        return card;
    }
    // Fills the levels in order from index 0; levels beyond the list keep what is stored.
    static void Stars(std::initializer_list<int> perLevel) {
        int i = 0;
        for (int s : perLevel) cab::SettingsStore::SetInt(SavedKeys::LevelStars(i++), s);
    }

    std::filesystem::path content;
    std::optional<cab::SceneManager> scenes;
    LevelSelection* selection = nullptr;
    cab::SceneObject* selectionObject = nullptr;
    cab::SceneObject* loadingPanel = nullptr;
    // BuildSelection appends to both lists, so a test that builds twice must clear them first, or
    // it would check the locks of the destroyed panel.
    std::vector<cab::SceneObject*> locks;
    std::vector<cab::SceneObject*> badges;
};

// (stored "LevelToUnlock" or none) -> the buttons up to it usable without their locks, the rest
// not; the first mode's badge only while every level is open, the second's until level 6 opens.
TEST_F(LevelSelectionTest, LockingFollowsTheUnlockedLevel) {
    struct Case {
        int stored;  // -1: never written
        int usable;  // buttons 0 .. usable-1
        bool firstBadge, secondBadge;
    };
    // A stored 3 opens buttons 0 to 3, so four are usable. A missing key acts like 0, and 14 still
    // opens just the ten that exist. The second badge goes when the value reaches 5, and the first
    // appears at 9, when the last button opens.
    for (Case c :
         {Case{-1, 1, false, true}, Case{0, 1, false, true}, Case{3, 4, false, true}, Case{4, 5, false, true},
          Case{5, 6, false, false}, Case{9, 10, true, false}, Case{14, 10, true, false}}) {
        SCOPED_TRACE("LevelToUnlock " + std::to_string(c.stored));
        cab::SettingsStore::DeleteAll();
        if (c.stored >= 0) cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, c.stored);
        locks.clear();
        badges.clear();
        BuildSelection();
        for (int j = 0; j < kLevels; ++j) {
            EXPECT_EQ(selection->LevelButtons[j]->interactable, j < c.usable) << "button " << j;
            EXPECT_EQ(locks[j]->activeSelf(), j >= c.usable) << "lock " << j;
        }
        EXPECT_EQ(badges[0]->activeSelf(), c.firstBadge);
        EXPECT_EQ(badges[1]->activeSelf(), c.secondBadge);
        // The old panel is removed before the next case builds its own, so two selections do not
        // answer at once.
        cab::Destroy(selectionObject);
        world.Tick();
    }
}

TEST_F(LevelSelectionTest, LevelUpOpensOneMoreAndTheRewardOpensTenAndHidesTheLastCardsOffer) {
    BuildSelection();
    // The key was never written, so this counts from 0 to 1 and opens the second button.
    selection->LevelUp();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0), 1);
    EXPECT_TRUE(selection->LevelButtons[1]->interactable);
    EXPECT_FALSE(locks[1]->activeSelf());
    EXPECT_FALSE(selection->LevelButtons[2]->interactable);

    cab::SceneObject *first = nullptr, *last = nullptr;
    Card(4, first)->gameObject().SetActive(true);
    Card(9, last)->gameObject().SetActive(true);
    // Put up by hand, because the offer rule would not show it with so little unlocked; otherwise
    // the reward would have nothing to hide.
    last->SetActive(true);
    selection->Level_Reward();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0), 10);
    for (int j = 0; j < kLevels; ++j) EXPECT_TRUE(selection->LevelButtons[j]->interactable) << j;
    EXPECT_FALSE(last->activeSelf()) << "the card created last";
}

// The offer rule: (card value, LevelToUnlock, stars of levels 1-5, offer before) -> offer after.
TEST_F(LevelSelectionTest, FlightTypeOffers) {
    struct Case {
        int value, unlocked, stars;
        bool before, after;
    };
    // Card 9 shows its offer with 6 unlocked and 15 stars, hides it at 9, and in between leaves it
    // as it was: with 14 stars a hidden offer stays hidden and a shown one stays shown. Card 4
    // offers until 5 is unlocked, whatever the stars. Card 6 has no rule of its own and keeps its
    // state.
    for (Case c : {Case{9, 6, 15, false, true}, Case{9, 6, 14, false, false}, Case{9, 6, 14, true, true},
                   Case{9, 4, 15, false, false}, Case{9, 9, 15, true, false}, Case{4, 5, 0, true, false},
                   Case{4, 4, 0, false, true}, Case{4, 2, 0, false, true}, Case{6, 2, 0, true, true},
                   Case{6, 2, 0, false, false}}) {
        SCOPED_TRACE("value " + std::to_string(c.value) + ", unlocked " + std::to_string(c.unlocked) +
                     ", stars " + std::to_string(c.stars));
        cab::SettingsStore::DeleteAll();
        cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, c.unlocked);
        // Four levels hold 12 stars and the fifth makes up the difference: 15 gives 3, 14 gives 2.
        // A total of 0 stores -12 there, which still adds up to 0.
        Stars({3, 3, 3, 3, c.stars - 12});
        cab::SceneObject* btn = nullptr;
        Flight_Type* card = Card(c.value, btn);
        btn->SetActive(c.before);
        // Called on a card that is still inactive, so no activation has touched the offer that the
        // case set up.
        card->Starter();
        EXPECT_EQ(btn->activeSelf(), c.after);
    }
}

TEST_F(LevelSelectionTest, StarsAreRecountedFromZeroEachTimeTheCardShows) {
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, 6);
    Stars({3, 3, 3, 3, 3});
    cab::SceneObject* btn = nullptr;
    Flight_Type* card = Card(9, btn);
    card->gameObject().SetActive(true);
    EXPECT_EQ(card->stars, 15);
    EXPECT_TRUE(btn->activeSelf());
    card->gameObject().SetActive(false);
    EXPECT_FALSE(btn->activeSelf()) << "hidden with its card";
    // Showing the card again recounts the stars; a sum kept from the first time would now be 30.
    card->gameObject().SetActive(true);
    EXPECT_EQ(card->stars, 15) << "counted again from zero";
    EXPECT_TRUE(btn->activeSelf());
}

// A locked level never starts: not from its button's handler, and not when the choice came from
// elsewhere (Next after a flight raises it past what is unlocked).
TEST_F(LevelSelectionTest, ALockedLevelIsNeverStarted) {
    // Opens indexes 0 and 1, so the 2 chosen below is the first locked level.
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, 1);
    BuildSelection();
    cab::LogCapture log;
    ConstantClass::LevelNumber = 2;  // Next after a flight that unlocked nothing
    selection->SelectLevel();
    EXPECT_FALSE(loadingPanel->activeSelf());
    selection->LevelButtonClick(5);
    EXPECT_EQ(ConstantClass::LevelNumber, 2) << "a locked button's level is not taken";
    // The index just past the end and a negative one are refused like a locked level, without
    // reading outside the button list.
    selection->LevelButtonClick(kLevels);
    selection->LevelButtonClick(-1);
    selection->SelectLevel();
    EXPECT_FALSE(loadingPanel->activeSelf());
    // One warning for each refused call: SelectLevel twice, and the clicks on 5, 10 and -1.
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "is locked").size(), 5u);
    // Gives a wrongly started load plenty of time to finish; the accepted level below has to get
    // through within the same 180 ticks. Both the world and the scene manager have to be driven
    // for that.
    for (int t = 0; t < 180; ++t) {
        world.Tick();
        scenes->Update();
    }
    EXPECT_EQ(scenes->GetActiveScene().name, "SelectionScene");

    selection->LevelButtonClick(1);
    EXPECT_EQ(ConstantClass::LevelNumber, 1);
    selection->SelectLevel();
    EXPECT_TRUE(loadingPanel->activeSelf());
    // No analytics component exists in this world, so the event shows up as an error that names
    // it. The name counts from one: index 1 is Level_2.
    EXPECT_EQ(
        log.Find(cab::LogLevel::Error, "no FbAnalytics for the event ModeSelection_Level_2_Selected").size(),
        1u);
    // Stops as soon as the scene changes, so the limit matters only when the load fails.
    for (int t = 0; t < 180 && scenes->GetActiveScene().name == "SelectionScene"; ++t) {
        world.Tick();
        scenes->Update();
    }
    EXPECT_EQ(scenes->GetActiveScene().name, "GamePlay");
}

// Reuses the scene setup but not the selection panel, since the airlines work without it.
class AirlineTest : public LevelSelectionTest {
protected:
    // The first airlines, as many as the argument says, are open from the start; of the rest,
    // those with a stored key open as well.
    void BuildAirlines(int free) {
        cab::SceneObject* o = nullptr;
        airlines = Inactive<AirLineManager>("Airlines", o);
        for (int i = 0; i < 4; ++i) {
            auto* card = Child<cab::Button>("Airline" + std::to_string(i));
            cab::SceneObject* lock = Object("Lock", &card->gameObject());
            // The name is also the settings key under which an unlock is saved, so "Airline 3"
            // here has to match the key the test writes.
            airlines->All_Airlines.push_back(
                {"Airline " + std::to_string(i), &card->gameObject(), i < free, lock});
        }
        o->SetActive(true);
        world.Tick();
    }
    cab::Button* CardButton(int i) { return airlines->All_Airlines[i].Object->GetComponent<cab::Button>(); }
    bool Locked(int i) { return airlines->All_Airlines[i].Lock->activeSelf(); }

    AirLineManager* airlines = nullptr;
};

TEST_F(AirlineTest, AirlinesUnlockByTheirVideoAndTheChoiceIsSaved) {
    // Written before the airlines are built, because the stored unlocks are read when they start.
    cab::SettingsStore::SetInt("Airline 3", 1);  // unlocked in an earlier run
    BuildAirlines(1);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(CardButton(0)->interactable);
    EXPECT_TRUE(Locked(1));
    EXPECT_FALSE(CardButton(1)->interactable);
    EXPECT_FALSE(Locked(3)) << "the stored key unlocks it";
    EXPECT_TRUE(CardButton(3)->interactable);

    cab::LogCapture log;
    // Watching notes the airline in ID, and the reward then unlocks whichever airline ID points
    // to, so the two calls belong together in this order.
    airlines->WatchVideo(1);
    EXPECT_EQ(airlines->ID, 1);
    airlines->AirLine_Reward();
    EXPECT_EQ(cab::SettingsStore::GetInt("Airline 1", 0), 1);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Airline, 0), 1);
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(CardButton(1)->interactable);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "VideoWatched_Airline_2_Unlocked").size(), 1u);
    // Unlocked again: counted and logged again.
    airlines->AirLine_Reward();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Airline, 0), 2);
    // ID is still 1, yet the event now says 3: its number is the stored count of rewards plus one,
    // not the airline. The first reward stored 1 and logged 2, the second stored 2 and logged 3.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "VideoWatched_Airline_3_Unlocked").size(), 1u);

    airlines->SelectAirLine(2);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::SelectedAirline, -1), 2);
    // Here the number does come from the airline: index 2 counted from one.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "AirlineSelec_Airline_3_selected").size(), 1u);
    airlines->SelectAirLine(4);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::SelectedAirline, -1), 2) << "no fifth airline";
    // Set directly to get an index beyond the four airlines; the reward must then leave the count
    // as it was.
    airlines->ID = 9;
    airlines->AirLine_Reward();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Airline, 0), 2) << "no airline 9 to unlock";
}

}  // namespace

namespace {

// The fill indicator: (fill amount) -> which of the three buttons is live; 0.5 and 0.9 change nothing.
TEST_F(LevelSelectionTest, CheckStatusFollowsTheFillAmount) {
    cab::SceneObject* o = nullptr;
    auto* status = Inactive<CheckStatus>("Bar", o);
    auto* fill = o->AddComponent<cab::Image>();
    fill->SetFillAmount(0);
    std::vector<cab::Button*> b;
    for (const char* name : {"One", "Two", "Default"}) {
        auto* button = Child<cab::Button>(name);
        // Animators and buttons all start off, so whatever is live later was switched on by
        // CheckStatus.
        button->gameObject().AddComponent<cab::Animator>()->SetEnabled(false);
        button->interactable = false;
        b.push_back(button);
    }
    status->img_1 = b[0];
    status->img_2 = b[1];
    status->defaultimg = b[2];
    o->SetActive(true);
    world.Tick();
    // Gives one digit per button in the order One, Two, Default, so "010" means that just the
    // second is live. It also checks that each button and its animator are switched together.
    auto live = [&] {
        std::string s;
        for (cab::Button* x : b) {
            EXPECT_EQ(x->interactable, x->gameObject().GetComponent<cab::Animator>()->IsEnabled());
            s += x->interactable ? "1" : "0";
        }
        return s;
    };
    EXPECT_EQ(live(), "001") << "the default is live from the start";
    struct Case {
        float fill;
        const char* after;
    };
    // The order of the cases matters, as 0.9 and 0.5 keep what the case before them left: "010"
    // from 0.95, then "000" from 0.3. Between 0.5 and 0.9 the first button is live, above 0.9 the
    // second, and at 0 the default.
    for (Case c : {Case{0.7f, "100"}, Case{0.95f, "010"}, Case{0.9f, "010"}, Case{0.3f, "000"},
                   Case{0.5f, "000"}, Case{0.0f, "001"}, Case{0.6f, "100"}}) {
        fill->SetFillAmount(c.fill);
        // The fill is read during the tick, so one tick is enough for the buttons to follow.
        world.Tick();
        EXPECT_EQ(live(), c.after) << "fill " << c.fill;
    }
}

}  // namespace
