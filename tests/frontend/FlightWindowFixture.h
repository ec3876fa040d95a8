#pragma once
// Flight 1's scene (GamePlay) in a hidden window on the test program's own display, ticked as the
// window's loop ticks it: its events, the controls into the axes, the tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"
#include "support/VirtualDisplay.h"

namespace cab::testing {

class FlightWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!VirtualDisplay::Ensure(&why)) GTEST_SKIP() << "no display of its own: " << why;
        if (!std::filesystem::exists(app::DefaultContentDir() / "scenes" / "GamePlay.json"))
            GTEST_SKIP() << "the content has no GamePlay scene";
        ConstantClass::ResetToInitial();
        Time::timeScale = 1;
        Random::Seed(7);
        app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<app::GameHost>(ho);
        std::string error;
        ASSERT_TRUE(host->LoadScene("GamePlay", &error)) << error;
        frontend::FrontendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.renderScale = 1;
        fe = std::make_unique<frontend::Frontend>(host->world(), o);
    }
    void TearDown() override {
        fe.reset();
        host.reset();
        Input::Reset();
        Time::timeScale = 1;
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fe->PumpEvents();
            fe->BeforeTick();
            host->Tick();
        }
    }
    SceneObject* Find(const std::string& path) { return host->world().Find(path); }
    std::string TextOf(const std::string& path) {
        SceneObject* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<frontend::Frontend> fe;
};

}  // namespace cab::testing
