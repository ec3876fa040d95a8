#pragma once
// A hidden 1280 x 720 window over a fresh World, for tests that draw, on the test program's own
// virtual display (skips only when Xvfb is not installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/Frontend.h"
#include "frontend/Window.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"
#include "support/VirtualDisplay.h"

namespace cab::testing {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!testing::VirtualDisplay::Ensure(&why)) GTEST_SKIP() << "no display of its own: " << why;
        RegisterEngineTypes();
        Input::Reset();
        Gui::Reset();
        Time::Reset();
        world = std::make_unique<World>();
        frontend::FrontendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.renderScale = 1;  // pictures the same size on every machine
        fe = std::make_unique<frontend::Frontend>(*world, o);
    }
    void TearDown() override {
        fe.reset();
        world.reset();
        Input::Reset();
        Gui::Reset();
        Time::Reset();
    }

    frontend::PixelImage Frame() {
        fe->RenderFrame(false);
        auto img = fe->Capture();
        // CABINORA_SHOT_DIR keeps the pictures for a person to look at.
        if (const char* dir = std::getenv("CABINORA_SHOT_DIR"); dir && *dir) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            frontend::WritePng(
                img, std::string(dir) + "/" + info->name() + "-" + std::to_string(shots_++) + ".png", error);
        }
        return img;
    }

    std::unique_ptr<World> world;
    std::unique_ptr<frontend::Frontend> fe;

private:
    int shots_ = 0;
};

struct Rgb {
    int r, g, b;
};
inline Rgb PixelAt(const frontend::PixelImage& img, int x, int y) {
    uint32_t p = img.At(x, y);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

}  // namespace cab::testing
