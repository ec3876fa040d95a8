// The menus in the window, played with the keyboard and the mouse through the window's own events:
// the consent screen answered with Return, the main menu's Play pressed with Return, the inventory
// screen reached with the arrow keys and an item opened with a click, Escape back out of each
// panel and onto the exit question, a locked level clicked in vain and the first one clicked to
// board the flight behind the loading bar. A picture of each screen is checked for its focus ring
// and kept under CABINORA_SHOT_DIR (the README's come from here).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Window.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace cab::testing {
namespace {

namespace fs = std::filesystem;

class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frontend::Window::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        ConstantClass::ResetToInitial();
        Time::timeScale = 1;
        Random::Seed(3);
        SettingsStore::DeleteAll();
        SettingsStore::SetInt(SavedKeys::TD, 1);  // the tutorial counts as flown
        app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<app::GameHost>(ho);
        std::string error;
        ASSERT_TRUE(host->LoadScene("Boot", &error)) << error;
        frontend::FrontendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.renderScale = 1;
        fe = std::make_unique<frontend::Frontend>(host->world(), o);
        server = std::make_unique<app::AutomationServer>(*host);
    }
    void TearDown() override {
        server.reset();
        fe.reset();
        host.reset();
        Input::Reset();
        SettingsStore::DeleteAll();
        Time::timeScale = 1;
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fe->PumpEvents();
            fe->BeforeTick();
            host->Tick();
        }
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
    void ClickOn(const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        const Uint32 id = SDL_GetWindowID(fe->window().sdl());
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(r.center().x);
            e.button.y = Screen::height - static_cast<int>(r.center().y);
            SDL_PushEvent(&e);
            fe->PumpEvents();
        }
        Tick();
    }
    SceneObject* Find(const std::string& path) { return host->world().Find(path); }
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Focused() {
        EventSystem* keyboard = EventSystem::current.Get();
        Selectable* s = keyboard ? keyboard->currentSelected.Get() : nullptr;
        return s ? s->gameObject().Path() : "";
    }
    std::string Scene() { return host->scenes().GetActiveScene().name; }

    // The picture, with the gold focus ring just outside the focused control.
    frontend::PixelImage Picture(const std::string& name) {
        fe->RenderFrame(false);
        frontend::PixelImage img = fe->Capture();
        if (const char* dir = std::getenv("CABINORA_SHOT_DIR"); dir && *dir) {
            std::string error;
            frontend::WritePng(img, std::string(dir) + "/menu-" + name + ".png", error);
        }
        return img;
    }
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

    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<frontend::Frontend> fe;
    std::unique_ptr<app::AutomationServer> server;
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
    EXPECT_EQ(Focused(), "Menu/Inventory/Info/ItemInfo#1/Card/Buy");
    ExpectRingAround(Picture("3-item"), "Menu/Inventory/Info/ItemInfo#1/Card/Buy");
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
    EXPECT_EQ(Scene(), "GamePlay");
}

}  // namespace
}  // namespace cab::testing
