/*
 * Drives Input directly with axis, pointer, key and touch events and checks what game code reads
 * back. Events fed between ticks are visible at once and during the next tick's Update, where a
 * probe component counts them. The end of a tick clears button edges, settles touches to
 * Stationary and drops ended ones, while axes and held buttons keep their values. The order of
 * feeding, ticking and reading is therefore what each expectation depends on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/EngineFixture.h"
#include "platform/LogCapture.h"
#include "platform/input/Input.h"

namespace cab {

// Samples what game code sees during Update.
class InputProbe final : public Component {
public:
    // Each counter grows by at most one per Update, so it gives the number of ticks in which the
    // state was seen, not the number of events.
    int downs = 0, ups = 0, held = 0, escapes = 0;
    void Update() override {
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
        held += Input::GetMouseButton(0);
        escapes += Input::GetKeyDown(KeyCode::Escape);
    }
    CAB_COMPONENT(InputProbe, Component) {}
};

namespace {

using InputTest = EngineFixture;

TEST_F(InputTest, AxesHoldTheirValueUntilSetAgain) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);  // never set
    Input::SetAxis("Horizontal", 0.5f);
    Input::SetAxis("Vertical2", -2.0f);
    Input::SetAxis("Throttle", 0.25f);
    // Ten ticks pass to show that an axis, unlike a button edge, isn't cleared by time.
    world->Tick(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical2"), -1.0f);  // clamped
    EXPECT_EQ(Input::GetAxisRaw("Vertical2"), -2.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.25f);
    Input::SetAxis("Horizontal", 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    // NaN must not reach game code, since it would spread through any arithmetic done with the
    // axis; it reads as 0 even from the raw getter.
    Input::SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(InputTest, AnAxisReadByItsHandleIsTheOneSetByName) {
    // Looking up an unknown name reserves its slot, so a handle can be taken before the first
    // SetAxis and still see the value set later.
    const Input::Axis early = Input::AxisNamed("Rudder");  // looked up before it is ever set
    EXPECT_EQ(Input::GetAxis(early), 0);
    Input::SetAxis("Rudder", 3.0f);
    Input::SetAxis("Flaps", -0.5f);
    const Input::Axis flaps = Input::AxisNamed("Flaps");
    EXPECT_EQ(Input::GetAxis(early), 1.0f);  // clamped
    EXPECT_EQ(Input::GetAxisRaw(early), 3.0f);
    EXPECT_EQ(Input::GetAxis(flaps), -0.5f);
    EXPECT_EQ(Input::AxisNamed("Rudder").slot, early.slot);
    // Reset clears values but keeps the link between name and slot; otherwise the handle taken
    // earlier for Flaps would miss the 0.75 set below.
    Input::Reset();  // every axis forgotten, the handles still good
    EXPECT_EQ(Input::GetAxisRaw(early), 0);
    EXPECT_EQ(Input::GetAxisRaw("Flaps"), 0);
    Input::SetAxis("Flaps", 0.75f);
    EXPECT_EQ(Input::GetAxis(flaps), 0.75f);
    EXPECT_EQ(Input::GetAxisRaw(Input::Axis{}), 0);  // a handle never looked up
}

TEST_F(InputTest, MouseDownAndUpAreSeenByGameCodeForExactlyOneTick) {
    auto* probe = world->CreateObject("Probe")->AddComponent<InputProbe>();
    // This tick runs before any input is fed, so the counts below start from zero with the probe
    // already running.
    world->Tick();  // Start
    Input::FeedPointer(0, true, {100, 200});
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    world->Tick(3);
    EXPECT_EQ(probe->downs, 1);
    // Held is counted in all three ticks, but the down edge only in the first.
    EXPECT_EQ(probe->held, 3);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::FeedPointer(0, false, {100, 200});
    world->Tick(2);
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->held, 3);

    // A click faster than a tick still shows both edges, and the button is not held.
    Input::FeedPointer(0, true, {5, 5});
    // Press and release both arrive before the tick, so Update sees both edges at once. The button
    // is already up by then, which is why held stays at 3.
    Input::FeedPointer(0, false, {5, 5});
    world->Tick();
    EXPECT_EQ(probe->downs, 2);
    EXPECT_EQ(probe->ups, 2);
    EXPECT_EQ(probe->held, 3);

    Input::FeedKey(KeyCode::Escape, true);
    world->Tick(2);
    EXPECT_EQ(probe->escapes, 1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ButtonNumbersOutOfRangeReadAsUp) {
    Input::FeedPointer(7, true, {1, 1});
    // The button number is rejected, but the position that comes with the event is still taken, as
    // the last check shows.
    Input::FeedPointer(-1, true, {1, 1});
    for (int b : {-1, 3, 7}) {
        EXPECT_FALSE(Input::GetMouseButton(b));
        EXPECT_FALSE(Input::GetMouseButtonDown(b));
    }
    EXPECT_EQ(Input::mousePosition(), Vector3(1, 1, 0));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesOneTickAtATime) {
    Input::FeedTouch(3, {10, 10}, TouchPhase::Began);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world->Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::FeedTouch(3, {15, 10}, TouchPhase::Moved);
    Input::FeedTouch(3, {18, 14}, TouchPhase::Moved);
    // The touch is copied here, before the next tick resets its phase and delta.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(18, 14));
    // The delta runs from where the finger was when the tick began: (18, 14) - (10, 10) = (8, 4),
    // not just the last step of (3, 4).
    EXPECT_EQ(t.deltaPosition, Vector2(8, 4));  // both moves of the tick
    world->Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // An ended touch stays readable until the next tick, so game code gets one Update in which to
    // see the end.
    Input::FeedTouch(3, {20, 14}, TouchPhase::Ended);
    Input::FeedTouch(3, {30, 30}, TouchPhase::Moved);  // after its end: ignored
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 14));
    world->Tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchEventsOfUnknownFingersAndOutOfRangeReads) {
    Input::FeedTouch(1, {1, 1}, TouchPhase::Ended);  // never began
    EXPECT_EQ(Input::touchCount(), 0);
    Input::FeedTouch(2, {4, 4}, TouchPhase::Moved);  // first heard of mid-move: begins
    Input::FeedTouch(2, {6, 6}, TouchPhase::Moved);  // same tick: still began, at the new place
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 6));
    Input::FeedTouch(5, {9, 9}, TouchPhase::Began);
    EXPECT_EQ(Input::touchCount(), 2);
    // The index is the place in the list of current touches, not the finger id: finger 5 came
    // second and sits at index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);

    LogCapture log;
    // With two touches the valid indices are 0 and 1, so 2 is the first one past the end. Both bad
    // reads return a touch with finger id 0 and log an error each, so callers can't tell a bad
    // read by the id alone.
    Touch none = Input::GetTouch(2);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_EQ(log.Find(LogLevel::Error, "GetTouch").size(), 2u);
}

}  // namespace
}  // namespace cab
