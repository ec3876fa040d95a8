// SDL's controller events into the engine's pad input, through SDL's own queue with a software
// pad: plugged in, pressed, pushed, blocked while a full-screen ad has the input (a press is
// dropped, a release and a stick let go still count), pulled out.
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/SdlGamepads.h"
#include "frontend/VirtualGamepad.h"
#include "platform/input/Input.h"

namespace cab::frontend {
namespace {

class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    // What SDL has queued, handled as the window's loop does.
    void Pump(SdlGamepads& pads, bool blocked = false) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e, blocked);
    }
};

TEST_F(SdlGamepadsTest, EventsReachThePadInputAndAnAdBlocksPressesButNotReleases) {
    SdlGamepads pads;
    VirtualGamepad pad("Queue Pad");
    ASSERT_TRUE(pad.ok()) << pad.error();
    Pump(pads);
    ASSERT_EQ(pads.count(), 1);
    EXPECT_EQ(Input::gamepadName(), "Queue Pad");

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // forward, up on SDL's axis is negative
    Pump(pads);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f);
    EXPECT_EQ(Input::activeDevice(), InputDevice::Gamepad);

    // Under an ad: B is not pressed, A's release and the stick let go still count.
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Pump(pads, true);
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);

    // Pushed events of SDL's queue count as the device's own.
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = SDL_JoystickGetDeviceInstanceID(0);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_PushEvent(&e);
    Pump(pads);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));

    pad.Unplug();
    Pump(pads);
    EXPECT_EQ(pads.count(), 0);
    EXPECT_EQ(Input::gamepadName(), "");
    EXPECT_FALSE(Input::GetPadButton(PadButton::Start)) << "a pad pulled out still holds Start";
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0.0f);
}

}  // namespace
}  // namespace cab::frontend
