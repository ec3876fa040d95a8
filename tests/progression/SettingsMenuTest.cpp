// The settings panel in the game's own scenes, headless, pressed as automation presses it: opened
// from the main menu and over the flight's pause, each button saving its setting and showing it,
// a key button waiting for the next key (bound, swapped, refused, kept with Escape), Escape and Back
// closing the panel; the colour-free cues of the flight saying what their colours say; the bubbles'
// bounce and the camera's shake in the picture pass, and neither with reduced motion.
#include "progression/SettingsMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CameraShake.h"
#include "progression/ColourFreeCue.h"
#include "progression/PopBounce.h"
#include "service/CustomerBehavior.h"
#include "state/ConstantClass.h"
#include "state/GameSettings.h"
#include "state/SavedKeys.h"

namespace {

namespace fs = std::filesystem;
using cab::Json;
using cab::SceneObject;

// Gives each test its own host with the scenes loaded through it, and drives it through the
// automation server's requests. The settings store, the level state, the time scale and the input
// are static and outlive a host, so they are put back around every test and not left to the host's
// destruction.
class SettingsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test's body, so no test runs with a null host. TearDown still
        // runs, and its reset() calls do nothing on empty pointers.
        if (!fs::exists(cab::app::DefaultContentDir() / "scenes" / "GamePlay.json"))
            GTEST_SKIP() << "the content has no GamePlay scene";
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::Time::timeScale = 1;
        // A fixed seed makes the random draws repeat from run to run, and with them which
        // passenger calls and when.
        cab::Random::Seed(7);
        cab::app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<cab::app::GameHost>(ho);
        server = std::make_unique<cab::app::AutomationServer>(*host);
    }
    void TearDown() override {
        // The server was built on a reference to the host, so it has to go first.
        server.reset();
        host.reset();
        cab::Input::Reset();
        cab::Time::timeScale = 1;
        cab::SettingsStore::DeleteAll();
        // Must follow DeleteAll: it then applies the emptied store, and values held outside the
        // store, such as the static text scale, do not carry one test's settings into the next.
        GameSettings::Apply();
    }
    void Load(const char* scene) {
        std::string error;
        // ASSERT_TRUE returns from the function it stands in, which is why Load returns void and
        // reports the host's error text here.
        ASSERT_TRUE(host->LoadScene(scene, &error)) << error;
        Ticks(2);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) host->Tick();
    }
    // Sends one request and expects "ok" in the answer; an answer without that field counts as a
    // failure too. The check is an EXPECT, so the test goes on and the failure prints both the
    // request and the response.
    Json Request(const Json& request) {
        Json response = server->HandleJson(request);
        EXPECT_TRUE(response.value("ok", false)) << request.dump() << " -> " << response.dump();
        return response;
    }
    // The tick after the request lets the world take in the click, so callers can check its effect
    // straight away.
    void Click(const std::string& path) {
        Request({{"cmd", "click"}, {"path", path}});
        host->Tick();
    }
    // A key pressed and let go, a tick each, as a player's finger does.
    void Press(const char* key) {
        Request({{"cmd", "key"}, {"key", key}, {"down", true}});
        host->Tick();
        Request({{"cmd", "key"}, {"key", key}, {"down", false}});
        host->Tick();
    }
    SceneObject* Find(const std::string& path) { return host->world().Find(path); }
    // A wrong path gives a marker text instead of a null pointer, so the comparison fails with the
    // path in its message and the test does not crash.
    std::string TextAt(const std::string& path) {
        SceneObject* o = Find(path);
        cab::Text* t = o ? o->GetComponent<cab::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // A missing object counts as not shown. A check that a panel is closed therefore says
    // something only beside one that finds it open at the same path, as the tests here have.
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    // Declared before the server because members are destroyed in reverse order, which keeps the
    // host alive as long as the server that refers to it.
    std::unique_ptr<cab::app::GameHost> host;
    std::unique_ptr<cab::app::AutomationServer> server;
};

// These two are initialised from top to bottom, and kCard is built from kMenuPanel, so their order
// has to stay.
const std::string kMenuPanel = "Menu/Settings";
const std::string kCard = kMenuPanel + "/Card";

TEST_F(SettingsMenuTest, EachButtonOfTheMainMenusPanelSavesAndShowsItsSetting) {
    Load("SelectionScene");
    ASSERT_FALSE(Shown(kMenuPanel));
    Click("Menu/MainMenu/Settings");
    ASSERT_TRUE(Shown(kMenuPanel));
    EXPECT_EQ(TextAt(kCard + "/MusicValue"), "100%");
    EXPECT_EQ(TextAt(kCard + "/Key4/Caption"), "Escape");

    struct Case {
        const char* button;
        int presses;
        const char* label;
        const char* shows;
        std::string_view key;
        int stored;
    };
    // The rows run in order on one open panel, each starting from what the row before left. A
    // press moves a volume by 10: three down from 100 give 70, five up would give 120 but stop at
    // 100, and twelve down stop at 0. A mute caption names what the next press does, so "Unmute"
    // goes with a stored 1. The text size goes round 0, 1, 2, so one press gives 1 and two more
    // come back to 0.
    const Case cases[] = {
        {"MusicDown", 3, "MusicValue", "70%", SavedKeys::SettingsMusicVolume, 70},
        {"MusicUp", 5, "MusicValue", "100%", SavedKeys::SettingsMusicVolume, 100},
        {"SoundDown", 12, "SoundValue", "0%", SavedKeys::SettingsSoundVolume, 0},
        {"MusicMute", 1, "MusicMute/Caption", "Unmute", SavedKeys::SettingsMusicMute, 1},
        {"SoundMute", 2, "SoundMute/Caption", "Mute", SavedKeys::SettingsSoundMute, 0},
        {"TextSize", 1, "TextSize/Caption", "Large", SavedKeys::SettingsTextSize, 1},
        {"TextSize", 2, "TextSize/Caption", "Normal", SavedKeys::SettingsTextSize, 0},
        {"ColourFree", 1, "ColourFree/Caption", "On", SavedKeys::SettingsColourFreeCues, 1},
        {"ReducedMotion", 1, "ReducedMotion/Caption", "On", SavedKeys::SettingsReducedMotion, 1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) Click(kCard + "/" + c.button);
        EXPECT_EQ(TextAt(kCard + "/" + c.label), c.shows) << c.button << " x" << c.presses;
        // No row expects -1, so a setting that was never written cannot pass for a stored 0.
        EXPECT_EQ(cab::SettingsStore::GetInt(c.key, -1), c.stored) << c.button << " x" << c.presses;
    }
    // The text size is at work on the menu's own canvas at once.
    Click(kCard + "/TextSize");
    // The rows above left the size at 0, so this one click brings it to 1.
    EXPECT_FLOAT_EQ(cab::Canvas::textScale, GameSettings::TextScaleOf(1));
    // So is a setting that automation writes.
    Request({{"cmd", "settings"}, {"key", std::string(SavedKeys::SettingsTextSize)}, {"value", 2}});
    EXPECT_FLOAT_EQ(cab::Canvas::textScale, GameSettings::TextScaleOf(2));
    Request({{"cmd", "settings"}, {"key", std::string(SavedKeys::SettingsTextSize)}, {"value", 0}});

    // Escape closes the panel (its cancel), as Back does.
    Press("Escape");
    EXPECT_FALSE(Shown(kMenuPanel));
    // Opened again, because Escape has just closed the panel and Back needs one to close.
    Click("Menu/MainMenu/Settings");
    Click(kCard + "/Back");
    EXPECT_FALSE(Shown(kMenuPanel));
}

TEST_F(SettingsMenuTest, AKeyButtonTakesTheNextKeySwapsATakenOneAndRefusesAMenuKey) {
    Load("SelectionScene");
    Click("Menu/MainMenu/Settings");
    const std::string status = kCard + "/Status";
    struct Step {
        const char* button;  // nullptr: the wait goes on
        const char* key;
        const char* says;
        const char* forwardKey;  // the Walk forward button's caption afterwards
    };
    // The rows build on each other. Walk forward first takes the free E; then it takes D from Walk
    // right, which gets E in exchange. Tab and Up are refused and the wait goes on, shown by "..."
    // on the button, until Escape ends it with D still bound. Pause cannot take A, since the
    // exchange would put Walk left on Escape; the same wait then accepts P.
    const Step steps[] = {
        {"Key0", "E", "Walk forward is on E now.", "E"},
        {"Key0", "D", "Walk forward is on D now; Walk right takes E.", "D"},
        {"Key0", "Tab", "Tab moves through the menus, so it stays there. Pick another key.", "..."},
        {nullptr, "UpArrow", "Up moves through the menus, so it stays there. Pick another key.", "..."},
        {nullptr, "Escape", "Nothing changed.", "D"},
        {"Key0", "D", "Walk forward is on D already.", "D"},
        {"Key4", "A", "A is Walk left's key, and Walk left cannot go on Escape. Pick another key.", "D"},
        {nullptr, "P", "Pause is on P now.", "D"},
    };
    for (const Step& s : steps) {
        // A row with a button starts a new wait and must see the prompt first. A row without one
        // sends its key into the wait that the refused key before it left open.
        if (s.button) {
            Click(kCard + "/" + s.button);
            EXPECT_NE(TextAt(status).find("Press a key for"), std::string::npos) << s.button;
        }
        Press(s.key);
        EXPECT_EQ(TextAt(status), s.says) << s.key;
        EXPECT_EQ(TextAt(kCard + "/Key0/Caption"), s.forwardKey) << s.key;
    }
    EXPECT_TRUE(Shown(kMenuPanel)) << "the Escape that ended a wait closed the panel too";
    // The captions could be right while the bindings are not, so the table's outcome is also read
    // from the bindings: D and E exchanged, P for Pause.
    EXPECT_EQ(cab::KeyBindings::KeyOf(cab::InputAction::MoveUp), cab::KeyCode::D);
    EXPECT_EQ(cab::KeyBindings::KeyOf(cab::InputAction::MoveRight), cab::KeyCode::E);
    EXPECT_EQ(cab::KeyBindings::KeyOf(cab::InputAction::Pause), cab::KeyCode::P);
    // The binding is saved as well, as the key code's number under a settings key made from the
    // action's name.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::SettingsKey("Pause")), static_cast<int>(cab::KeyCode::P));
    EXPECT_EQ(TextAt(kCard + "/Key3/Caption"), "E");

    // Return on a focused key button starts the wait; that Return is not taken as the new key.
    auto* menu = Find("Settings")->GetComponent<SettingsMenu>();
    // The button is only focused, not clicked, so that the Return below is what presses it.
    Find("EventSystem")
        ->GetComponent<cab::EventSystem>()
        ->SetSelected(Find(kCard + "/Key1")->GetComponent<cab::Button>());
    Press("Return");
    // waitingFor() gives the number in the button's name, here 1 for Key1. It is read after Return
    // has gone down and up, so neither half of the press ended the wait.
    EXPECT_EQ(menu->waitingFor(), 1) << TextAt(status);
    Press("K");
    EXPECT_EQ(TextAt(kCard + "/Key1/Caption"), "K");
}

TEST_F(SettingsMenuTest, OverThePauseThePanelHoldsTheKeysAndClosesBackToThePause) {
    Load("GamePlay");
    Click("HUD/PauseButton");
    ASSERT_TRUE(Shown("Overlay/PanelParent/PausePanel"));
    Click("Overlay/PanelParent/PausePanel/Settings");
    const std::string card = "Overlay/PanelParent/Settings/Card";
    ASSERT_TRUE(Shown("Overlay/PanelParent/Settings"));
    // The clicks that follow are made with the time scale at 0, so they also show that the panel
    // answers while game time stands still.
    EXPECT_EQ(cab::Time::timeScale, 0.0f) << "the flight stays paused under the settings";
    Click(card + "/ColourFree");
    EXPECT_TRUE(GameSettings::ColourFreeCues());
    Click(card + "/Back");
    EXPECT_FALSE(Shown("Overlay/PanelParent/Settings"));
    EXPECT_TRUE(Shown("Overlay/PanelParent/PausePanel")) << "Back goes back to the pause";
}

TEST_F(SettingsMenuTest, ColourFreeCuesSayWhatTheMeterTheClocksAndTheGalleyBarsShow) {
    Load("GamePlay");
    Request({{"cmd", "tap"}, {"x", 640}, {"y", 300}});  // the briefing away
    Ticks(2);
    SceneObject* meterCue = Find("HUD/Meter/PanicBar/Cue");
    ASSERT_NE(meterCue, nullptr);
    auto* meterText = meterCue->GetComponent<cab::Text>();
    Ticks(1);
    // With the setting off the cue's object is still there; it is the Text component that is
    // disabled.
    EXPECT_FALSE(meterText->IsEnabled()) << "a cue shows with the setting off";

    GameSettings::SetColourFreeCues(true);
    // The fill is set directly and one tick follows, in which the cue reads it: 0.42 becomes
    // "42%".
    Find("HUD/Meter/PanicBar/Fill")->GetComponent<cab::Image>()->SetFillAmount(0.42f);
    Ticks(1);
    EXPECT_TRUE(meterText->IsEnabled());
    EXPECT_EQ(meterText->text, "42%");

    // A calling passenger's clock says so, and marks its last ten seconds.
    CustomerBehavior* caller = nullptr;
    // Waits at most 3600 ticks for a passenger in state 1, the calling state. If several call in
    // the same tick the last one found is kept, and any of them serves.
    for (int i = 0; i < 60 * 60 && !caller; ++i) {
        host->Tick();
        for (SceneObject* o : host->world().FindAllWithComponent(cab::ClassOf<CustomerBehavior>(), false))
            if (o->GetComponent<CustomerBehavior>()->CurrentStateID == 1)
                caller = o->GetComponent<CustomerBehavior>();
    }
    ASSERT_NE(caller, nullptr) << "nobody called";
    host->Tick();  // the cue's first tick, now that its bubble is shown
    cab::Transform* clockCueAt = caller->transform().Find("Status/OldClock/Cue");
    ASSERT_NE(clockCueAt, nullptr);
    SceneObject* clockCue = &clockCueAt->gameObject();
    EXPECT_EQ(clockCue->GetComponent<cab::Text>()->text, "Calling");

    // The cues' words, case by case.
    auto* cue = clockCue->GetComponent<ColourFreeCue>();
    struct Clock {
        const char* shows;
        const char* says;
    };
    // The clock's text is written by hand and Says() is called without a tick between, so the
    // running timer cannot overwrite it. The mark starts at exactly ten seconds: 11 has none, 10
    // and 0 have it. The minutes count too, as "01 : 05" is 65 seconds and stays unmarked, and so
    // does an empty text.
    auto* clockText = cue->clock.Get();
    for (Clock c : {Clock{"01 : 05 ", "Calling"}, Clock{"00 : 11 ", "Calling"},
                    Clock{"00 : 10 ", "Calling !"}, Clock{"00 : 00 ", "Calling !"}, Clock{"", "Calling"}}) {
        clockText->text = c.shows;
        EXPECT_EQ(cue->Says(), c.says) << "\"" << c.shows << "\"";
    }
    // This cue belongs to no object; Says() works from the fields set here. The satisfaction bar's
    // image stands for a galley bar.
    ColourFreeCue galley;
    auto* bar = Find("HUD/Meter/SatisfactionBar/Fill")->GetComponent<cab::Image>();
    galley.fill = bar;
    galley.readyText = "Ready";
    bar->SetFillAmount(0.366f);
    // 0.366 is rounded to the nearest percent; cutting it off would give 36%.
    EXPECT_EQ(galley.Says(), "37%");
    bar->SetEnabled(false);  // a galley bar is switched off once its item is ready
    EXPECT_EQ(galley.Says(), "Ready");
    bar->SetEnabled(true);
}

TEST_F(SettingsMenuTest, ReducedMotionStopsTheBubblesBounceAndTheCamerasShake) {
    Load("GamePlay");
    Request({{"cmd", "tap"}, {"x", 640}, {"y", 300}});
    Ticks(2);
    SceneObject* rig = Find("CameraRig");
    auto* shake = rig->GetComponent<CameraShake>();
    auto* panic = Find("HUD/Meter/PanicBar/Fill")->GetComponent<cab::Image>();
    ASSERT_NE(shake, nullptr);

    for (bool reduced : {false, true}) {
        GameSettings::SetReducedMotion(reduced);
        // A tick and a picture pass before the rise leave the bar's new value as the only change
        // the shake has to answer in this round.
        host->Tick();
        host->world().BeforeRender();
        panic->SetFillAmount(panic->fillAmount() + 0.05f);  // an order ran out
        host->Tick();
        // The position is taken between the tick and the picture pass, so the distance measured
        // below is what BeforeRender added, without the rig's own movement in the tick.
        const cab::Vector3 ticked = rig->transform().localPosition;
        host->world().BeforeRender();
        const float moved = glm::length(rig->transform().localPosition - ticked);
        if (reduced)
            EXPECT_EQ(moved, 0.0f) << "the camera shook with reduced motion";
        else
            EXPECT_GT(moved, 0.001f) << "no shake when the panic bar rose";
        // The shake is an offset for the picture only. The next tick has to find it taken off,
        // otherwise it would mix into the rig's own position.
        host->Tick();
        EXPECT_FALSE(shake->Shaking()) << "the tick saw the shaken camera";
    }

    // A bubble that appears overshoots its scale in the pictures after, then stands still.
    SceneObject* status = nullptr;
    // The active check is made on the icon's grandparent and not on the icon, so a passenger whose
    // status display is still off qualifies; the display is switched on below.
    for (SceneObject* o : host->world().FindAllWithComponent(cab::ClassOf<PopBounce>(), true))
        if (o->name == "StateIcon" && o->transform().parent()->parent()->gameObject().activeInHierarchy())
            status = o;
    ASSERT_NE(status, nullptr);
    status->transform().parent()->gameObject().SetActive(true);  // the passenger's status display
    auto* bounce = status->GetComponent<PopBounce>();
    EXPECT_NE(bounce->FactorAt(0.1f), 1.0f);
    // The factor is exactly 1 at the end of the duration, so the bubble lands on its own scale
    // without a jump.
    EXPECT_EQ(bounce->FactorAt(bounce->duration), 1.0f);
    const cab::Vector3 own = status->transform().localScale;
    for (bool reduced : {false, true}) {
        GameSettings::SetReducedMotion(reduced);
        // The bounce starts when the bubble appears, so switching it off and on gives each round a
        // fresh one.
        status->SetActive(false);
        status->SetActive(true);
        float largest = 0;
        for (int i = 0; i < 40; ++i) {  // past the bounce's end
            host->Tick();
            host->world().BeforeRender();
            // Measured against the bubble's own scale and in both directions: 1.2 times that scale
            // counts as 0.2, and 0.9 times as 0.1.
            largest = std::max(largest, std::abs(status->transform().localScale.x / own.x - 1.0f));
        }
        if (reduced)
            EXPECT_EQ(largest, 0.0f) << "the bubble bounced with reduced motion";
        else
            EXPECT_GT(largest, 0.05f) << "the bubble did not bounce";
        EXPECT_EQ(status->transform().localScale, own) << "the bubble did not settle";
    }
}

}  // namespace
