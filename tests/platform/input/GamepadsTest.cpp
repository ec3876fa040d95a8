/*
 * Feeds controller events into a local Gamepads object and checks what the static Input calls then
 * report. Connect introduces a pad under an id, Button and Axis carry that id, and Disconnect
 * drops whatever the pad still held. Keyboard and pointer events go straight to Input, so the
 * tests can watch the device in use switch back and forth. Ticking the fixture's world ends button
 * edges, and a listener on InputRecord collects the notes meant for a replay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/EngineFixture.h"
#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecord.h"

namespace cab {
namespace {

using GamepadsTest = EngineFixture;

TEST_F(GamepadsTest, AxesReadZeroInsideTheDeadZoneAndRunSmoothlyToTheEdge) {
    struct Case {
        // The expected values fit a dead zone of 0.2 with the rest stretched over the full range:
        // 0.6 reads (0.6 - 0.2) / 0.8 = 0.5. Feeding -1.5 shows that the result is limited to -1.
        float fed, read;
    } cases[] = {{0, 0}, {0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-0.6f, -0.5f}, {1, 1}, {-1.5f, -1}};
    Gamepads pads;
    pads.Connect(3, "Pad");
    for (const Case& c : cases) {
        pads.Axis(3, PadAxis::LeftX, c.fed);
        EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftX), c.read, 1e-5f) << "fed " << c.fed;
    }
}

TEST_F(GamepadsTest, TheDeviceInUseFollowsWhatThePlayerTouchedLast) {
    Gamepads pads;
    EXPECT_EQ(Input::activeDeviceName(), "Keyboard");
    pads.Connect(1, "Blue Pad");
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard) << "plugged in is not used yet";
    pads.Axis(1, PadAxis::RightY, 0.1f);  // a resting stick's drift
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard);
    pads.Button(1, PadButton::A, true);
    EXPECT_EQ(Input::activeDeviceName(), "Blue Pad");
    Input::FeedKey(KeyCode::Space, true);
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard);
    pads.Axis(1, PadAxis::LeftY, -0.9f);
    EXPECT_EQ(Input::activeDevice(), InputDevice::Gamepad);
    // Pointer input counts as the Keyboard device too, so a press takes over from the pad.
    Input::FeedPointer(0, true, {1, 1});
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard);

    // A second pad used takes the name; pulling it out hands it back to the first.
    pads.Connect(2, "Red Pad");
    pads.Button(2, PadButton::B, true);
    EXPECT_EQ(Input::activeDeviceName(), "Red Pad");
    pads.Disconnect(2);
    EXPECT_EQ(Input::activeDeviceName(), "Blue Pad");
    EXPECT_FALSE(Input::GetPadButton(PadButton::B)) << "the pad that went still holds B";
    // A was pressed on pad 1 and not released, so removing pad 2 may clear only what pad 2 held.
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    pads.Disconnect(1);
    EXPECT_EQ(Input::gamepadName(), "");
    EXPECT_EQ(Input::activeDeviceName(), "Keyboard");
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0);
    pads.Button(1, PadButton::A, true);  // a late event of a pad that is gone
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
}

TEST_F(GamepadsTest, ButtonEdgesLastOneTickAndCountAsAnyKey) {
    Gamepads pads;
    pads.Connect(0, "");
    EXPECT_EQ(Input::gamepadName(), "Controller") << "a pad without a name still gets one to show";
    pads.Button(0, PadButton::Start, true);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
    EXPECT_TRUE(Input::anyKeyDown());
    // The tick ends the down edge but leaves the button held.
    world->Tick();
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::Start));
    EXPECT_TRUE(Input::GetPadButton(PadButton::Start));
    pads.ReleaseAll();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
    EXPECT_FALSE(Input::GetPadButton(PadButton::Start));
}

TEST_F(GamepadsTest, PadInputIsNotedForAReplayAndPlaysBackTheSame) {
    std::vector<Json> noted;
    // The lambda writes to a local vector by reference, so the listener has to be cleared before
    // the test returns.
    InputRecord::SetListener([&](const Json& a) { noted.push_back(a); });
    Gamepads pads;
    pads.Connect(5, "Pad");
    pads.Button(5, PadButton::X, true);
    pads.Axis(5, PadAxis::LeftX, 0.5f);
    pads.Axis(5, PadAxis::LeftX, 0.5f);  // unchanged: nothing new
    pads.Disconnect(5);
    InputRecord::SetListener({});
    // Axis notes carry the value as fed, 0.5, not the one left after the dead zone. Disconnecting
    // notes the button release and the axis return to zero before the empty name, so a playback
    // ends with nothing held.
    const std::vector<Json> want = {
        {{"gamepad", "Pad"}},
        {{"pad", "X"}, {"down", true}},
        {{"padAxis", "LeftX"}, {"v", 0.5f}},
        {{"pad", "X"}, {"down", false}},
        {{"padAxis", "LeftX"}, {"v", 0.0f}},
        {{"gamepad", ""}},
    };
    EXPECT_EQ(noted, want);
}

}  // namespace
}  // namespace cab
