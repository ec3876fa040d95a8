// The menus in the window, played with the keyboard and the mouse through the window's own events:
// the consent screen answered with Return, the main menu's Play pressed with Return, the inventory
// screen reached with the arrow keys and an item opened with a click, Escape back out of each
// panel and onto the exit question, a locked level clicked in vain and the first one clicked to
// board the flight behind the loading bar; the flight's briefing sent away with Space and its
// completion panel's Next clicked back into the mode selection, a second run on the same data
// folder that shows the same progress, and the exit question answered Yes. A picture of each
// screen is checked for its focus ring and kept under CABINORA_SHOT_DIR (the README's come from here).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationServer.h"
#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Window.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/StarsAnimation.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"
#include "support/GameWindowTest.h"

namespace cab::testing {
namespace {

namespace fs = std::filesystem;

class WindowMenuTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        shotPrefix = "menu-";
        SettingsStore::DeleteAll();
        SettingsStore::SetInt(SavedKeys::TD, 1);  // the tutorial counts as flown
        StartGame();
    }
    void TearDown() override {
        StopGame();
        SettingsStore::DeleteAll();
    }

    // One run of the game in its window, from the Boot scene on whatever the data folder holds.
    void StartGame() {
        GameWindowTest::StartGame("Boot", 3, [] { SettingsStore::Reopen(); });  // as a new process reads it
    }
    void StopGame() override {
        pilot.reset();
        GameWindowTest::StopGame();
    }
    void BeforeHostTick() override {
        if (pilot) pilot->BeforeTick();
    }

    // A key pressed and let go on the window, a tick each.
    void Press(SDL_Keycode key) {
        const Uint32 id = SDL_GetWindowID(fe->window().sdl());
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = id;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
            Tick();
        }
    }
    // A click where the control is drawn: a frame is drawn first, as the window's loop does every
    // tick, since a click finds what the last frame drew.
    void ClickOn(const std::string& path) {
        fe->RenderFrame(false);
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        ClickAt(static_cast<int>(r.center().x), Screen::height - static_cast<int>(r.center().y));
        Tick();
    }
    std::string Focused() {
        EventSystem* keyboard = EventSystem::current.Get();
        Selectable* s = keyboard ? keyboard->currentSelected.Get() : nullptr;
        return s ? s->gameObject().Path() : "";
    }
    std::string Scene() { return host->scenes().GetActiveScene().name; }

    // What the mode selection shows of the player's progress: each level's lock and whether its
    // button presses, the filled stars on each button, and the airline chosen.
    struct Progress {
        std::vector<bool> pressable, locked;
        std::vector<int> stars;
        int chosenAirline = -1;
        bool operator==(const Progress&) const = default;
    };
    Progress SelectionProgress() {
        Progress p;
        for (int k = 0; k < 3; ++k) {
            const std::string level = "Menu/ModeSelection/Flights/Level" + std::to_string(k);
            SceneObject* button = Find(level + "/Button");
            auto* b = button ? button->GetComponent<Button>() : nullptr;
            p.pressable.push_back(b && b->IsInteractable());
            p.locked.push_back(Shown(level + "/Lock"));
            int filled = 0;
            for (int s = 1; s <= 3; ++s) {
                SceneObject* star = Find(level + "/Button/Stars/Star" + std::to_string(s));
                auto* image = star ? star->GetComponent<Image>() : nullptr;
                filled += Shown(level + "/Button/Stars/Star" + std::to_string(s)) && image && image->sprite &&
                          image->sprite->path == StarsAnimation::kFilledStar;
            }
            p.stars.push_back(filled);
            if (Shown("Menu/ModeSelection/Airlines/Airline" + std::to_string(k) + "/Chosen"))
                p.chosenAirline = k;
        }
        return p;
    }

    // The picture (Picture) has the gold focus ring just outside the focused control.
    void ExpectRingAround(const frontend::PixelImage& img, const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        const int x = static_cast<int>(r.center().x);
        const int y = Screen::height - static_cast<int>(r.yMax()) - 3;  // just above its top edge
        int gold = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            uint32_t p = img.At(x, y + dy);
            if (int(p >> 24) > 200 && int((p >> 16) & 255) > 150 && int((p >> 8) & 255) < 120) ++gold;
        }
        EXPECT_GT(gold, 0) << "no focus ring over " << path;
    }

    std::unique_ptr<app::Autopilot> pilot;  // serves the flight's orders while it is set
};

TEST_F(WindowMenuTest, TheMenusArePlayedWithKeysAndClicks) {
    Tick(2);
    ASSERT_TRUE(Shown("Consent/Terms"));
    EXPECT_EQ(Focused(), "Consent/Terms/Card/Accept");
    ExpectRingAround(Picture("0-consent"), "Consent/Terms/Card/Accept");
    Press(SDLK_RETURN);
    EXPECT_FALSE(Shown("Consent/Terms"));
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::userConsent, 0), 1);
    for (int s = 0; s < 20 && Scene() != "SelectionScene"; ++s) Tick(60);
    ASSERT_EQ(Scene(), "SelectionScene");
    Tick(90);  // the menu fades in

    // The main menu: Play has the focus; down twice reaches the inventory screen's button.
    EXPECT_EQ(Focused(), "Menu/MainMenu/Play");
    ExpectRingAround(Picture("1-main"), "Menu/MainMenu/Play");
    Press(SDLK_DOWN);
    EXPECT_EQ(Focused(), "Menu/MainMenu/Inventory");
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown("Menu/Inventory"));
    Tick(2);
    Picture("2-inventory");
    ClickOn("Menu/Inventory/Card/List/ItemSlot#1");
    ASSERT_TRUE(Shown("Menu/Inventory/Info/ItemInfo#1")) << "the item's information panel";
    // Tea is a starting item: its purchase button says so and takes no press, so the focus is on Close.
    EXPECT_EQ(Focused(), "Menu/Inventory/Info/ItemInfo#1/Card/Close");
    ExpectRingAround(Picture("3-item"), "Menu/Inventory/Info/ItemInfo#1/Card/Close");
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Menu/Inventory/Info/ItemInfo#1"));
    EXPECT_TRUE(Shown("Menu/Inventory"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Menu/Inventory"));

    // Escape on the main menu asks whether to leave; Escape again stays.
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(Shown("Menu/ExitPanel"));
    EXPECT_EQ(Focused(), "Menu/ExitPanel/Card/No");
    ExpectRingAround(Picture("4-exit"), "Menu/ExitPanel/Card/No");
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Menu/ExitPanel"));

    // Play with the keyboard; a locked level clicked in vain, the first one boards.
    EXPECT_EQ(Focused(), "Menu/MainMenu/Play");
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown("Menu/ModeSelection"));
    Tick(60 * 6);  // the interstitial Play may have brought goes by
    EXPECT_EQ(Focused(), "Menu/ModeSelection/Flights/Level0/Button");
    ExpectRingAround(Picture("5-modes"), "Menu/ModeSelection/Flights/Level0/Button");
    ClickOn("Menu/ModeSelection/Flights/Level1/Button");
    EXPECT_FALSE(Shown("Menu/Loading")) << "a locked level does not board";
    ClickOn("Menu/ModeSelection/Flights/Level0/Button");
    ASSERT_TRUE(Shown("Menu/Loading"));
    Tick(60);  // a second's wait, then the load starts and the bar shows its first progress
    ASSERT_TRUE(Shown("Menu/Loading"));
    Picture("6-loading");
    for (int t = 0; t < 120 && Scene() != "GamePlay"; ++t) Tick();
    ASSERT_EQ(Scene(), "GamePlay");

    // The flight: the briefing sent away with Space, then the orders served by the autopilot
    // through the player's inputs (the window's flight test serves them with keys and clicks).
    for (int t = 0; t < 120 && !Shown("Overlay/ObjectivePanel"); ++t) Tick();
    ASSERT_TRUE(Shown("Overlay/ObjectivePanel")) << "no briefing";
    Tick(30);  // it takes only input that comes while it is up
    Press(SDLK_SPACE);
    EXPECT_FALSE(Shown("Overlay/ObjectivePanel")) << "Space did not start the service";
    const std::string complete = "Overlay/PanelParent/LevelCompletePanel";
    pilot = std::make_unique<app::Autopilot>(host->world(), app::AutopilotSkill::FromLevel(1), 3);
    for (int t = 0; t < 60 * 400 && !pilot->Finished(); ++t) Tick();
    pilot.reset();
    ASSERT_TRUE(Shown(complete)) << "the flight did not end in its completion panel";
    Tick(180);  // the stars come in
    StarsAnimation* panelStars = StarsAnimation::Instance.Get();
    ASSERT_NE(panelStars, nullptr);
    int earned = 0;
    for (const auto& ref : panelStars->stars) {
        SceneObject* star = ref.Get();
        auto* image = star && star->activeInHierarchy() ? star->GetComponent<Image>() : nullptr;
        earned += image && image->sprite && image->sprite->path == StarsAnimation::kFilledStar;
    }
    EXPECT_GE(earned, 1) << "a calm flight earned no star";
    Picture("7-complete");

    // Next: straight into the mode selection, the second level open, the stars on the first.
    ClickOn(complete + "/Card/Next");
    for (int t = 0; t < 120 && Scene() != "SelectionScene"; ++t) Tick();
    ASSERT_EQ(Scene(), "SelectionScene");
    Tick(2);
    EXPECT_TRUE(Shown("Menu/ModeSelection")) << "Next opens the mode selection directly";
    EXPECT_FALSE(Shown("Menu/MainMenu"));
    const Progress afterFlight = SelectionProgress();
    EXPECT_EQ(afterFlight.pressable, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(afterFlight.locked, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(afterFlight.stars, (std::vector<int>{earned, 0, 0}));
    EXPECT_EQ(afterFlight.chosenAirline, 0);
    Tick(60 * 6);  // an interstitial Next may have brought goes by
    Picture("8-modes-after-flight");

    // A second run on the same data folder: the stored answer moves the consent screen on by
    // itself, and the mode selection shows what the first run left.
    StopGame();
    StartGame();
    Tick(2);
    EXPECT_FALSE(Shown("Consent/Terms")) << "asked once per installation";
    for (int s = 0; s < 20 && Scene() != "SelectionScene"; ++s) Tick(60);
    ASSERT_EQ(Scene(), "SelectionScene");
    Tick(90);
    EXPECT_EQ(Focused(), "Menu/MainMenu/Play");
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown("Menu/ModeSelection"));
    Tick(60 * 6);
    EXPECT_TRUE(SelectionProgress() == afterFlight) << "the second run's mode selection differs";

    // Escape back to the main menu, Escape onto the exit question, and Yes: the game quits.
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(Shown("Menu/MainMenu")) << "Escape goes back from the mode selection";
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(Shown("Menu/ExitPanel"));
    Tick(60 * 6);  // the interstitial the exit question may have brought goes by
    EXPECT_FALSE(Application::QuitRequested());
    ClickOn("Menu/ExitPanel/Card/Yes");
    EXPECT_TRUE(Application::QuitRequested()) << "Yes did not quit";
}

}  // namespace
}  // namespace cab::testing
