#pragma once
// The whole game in a hidden window, as the window tests play it: a host on the manual clock with a
// scene loaded, the front end over its World (hidden, no vsync, no sound, one pixel per point so
// pictures are the same size on every machine) and the automation server, on the test program's
// own virtual display. Events go in through SDL's queue as a player's would; Tick() is one frame
// of the window's loop.
// CABINORA_SHOT_DIR keeps the pictures (the README's come from there), named shotPrefix + name.
// For the frontend test programs only: it uses the game's and the window's libraries.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/ui/Canvas.h"
#include "state/ConstantClass.h"
#include "support/SdlMouse.h"
#include "support/VirtualDisplay.h"

namespace cab::testing {

class GameWindowTest : public ::testing::Test {
protected:
    // Skips the test when no display of its own can be started; a derived SetUp returns when
    // IsSkipped() after calling it.
    void SetUp() override {
        std::string why;
        if (!VirtualDisplay::Ensure(&why)) GTEST_SKIP() << "no display of its own: " << why;
    }
    void TearDown() override { StopGame(); }

    // Starts the game on `scene` from the game's first state, random numbers from `seed`;
    // `beforeHost` runs once that state is reset and before the host is made (a level to start on,
    // a data folder to read). Skips the test when the content has no such scene.
    void StartGame(const std::string& scene, uint64_t seed, const std::function<void()>& beforeHost = {}) {
        if (!std::filesystem::exists(app::DefaultContentDir() / "scenes" / (scene + ".json")))
            GTEST_SKIP() << "the content has no " << scene << " scene";
        ConstantClass::ResetToInitial();
        Time::timeScale = 1;
        Random::Seed(seed);
        Application::ClearQuitRequest();
        if (beforeHost) beforeHost();
        app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<app::GameHost>(ho);
        std::string error;
        ASSERT_TRUE(host->LoadScene(scene, &error)) << error;
        frontend::FrontendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.renderScale = 1;
        fe = std::make_unique<frontend::Frontend>(host->world(), o);
        server = std::make_unique<app::AutomationServer>(*host);
    }
    // Ends the game and forgets what it left in the engine's shared state.
    virtual void StopGame() {
        server.reset();
        fe.reset();
        host.reset();
        Input::Reset();
        Application::ClearQuitRequest();
        Time::timeScale = 1;
        Canvas::textScale = 1;
    }

    // One frame of the window's loop: its events, the controls into the axes, the tick.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fe->PumpEvents();
            fe->BeforeTick();
            BeforeHostTick();
            host->Tick();
            AfterTick();
        }
    }
    // Ticks until `moment` holds (checked after each tick); false when it did not come in time.
    bool RunUntil(const std::function<bool()>& moment, long maxTicks = 60L * 240) {
        for (long i = 0; i < maxTicks; ++i) {
            Tick();
            if (moment()) return true;
        }
        return false;
    }
    // What a test adds to each frame: before the host's tick, and after it.
    virtual void BeforeHostTick() {}
    virtual void AfterTick() {}

    // An automation request as a script sends it; its response must be ok.
    Json Request(const Json& request) {
        Json response = server->HandleJson(request);
        EXPECT_TRUE(response.value("ok", false)) << request.dump() << " -> " << response.dump();
        return response;
    }
    void Key(const char* key, bool down) { Request({{"cmd", "key"}, {"key", key}, {"down", down}}); }

    // A mouse event on the window at (x, y) pixels from its top-left corner, handed to the window at
    // once; a motion holds the left button.
    void Mouse(Uint32 type, int x, int y) {
        PushMouse(SDL_GetWindowID(fe->window().sdl()), type, x, y);
        fe->PumpEvents();
    }
    // A left click at (x, y): pressed and let go. What it presses is what the last frame drew.
    void ClickAt(int x, int y) {
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
    }

    // The frame drawn and read back, kept under CABINORA_SHOT_DIR.
    frontend::PixelImage Picture(const std::string& name) {
        fe->RenderFrame(false);
        frontend::PixelImage img = fe->Capture();
        if (const char* dir = std::getenv("CABINORA_SHOT_DIR"); dir && *dir) {
            std::string error;
            frontend::WritePng(img, std::string(dir) + "/" + shotPrefix + name + ".png", error);
        }
        return img;
    }

    SceneObject* Find(const std::string& path) { return host->world().Find(path); }
    static bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }
    bool Shown(const std::string& path) { return Shown(Find(path)); }

    std::string shotPrefix;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<frontend::Frontend> fe;
    std::unique_ptr<app::AutomationServer> server;
};

}  // namespace cab::testing
