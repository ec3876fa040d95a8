// The attendant walks by the virtual axes, stays inside the cabin walls, and her walk is what the
// seat triggers see.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/LogCapture.h"
#include "platform/input/Input.h"
#include "service/AttendantMover.h"

namespace servicetest {
namespace {

class Walking : public ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        cab::Input::Reset();
        mover = attendant->AddComponent<AttendantMover>();
        mover->speed = 3;
        mover->minBounds = {-0.5f, 0, -20};
        mover->maxBounds = {0.5f, 0, 20};
    }
    void TearDown() override {
        cab::Input::Reset();
        ServiceWorld::TearDown();
    }
    AttendantMover* mover = nullptr;
};

TEST_F(Walking, AxesMoveAtSpeedOnGameTime) {
    cab::Input::SetAxis("Vertical", 1);
    Seconds(1);
    EXPECT_NEAR(attendant->transform().position().z, -20 + 3.0f, 1e-3f);
    cab::Time::timeScale = 0;
    Seconds(1);
    EXPECT_NEAR(attendant->transform().position().z, -17.0f, 1e-3f) << "paused time, no walking";
}

TEST_F(Walking, WallsClampBothAxes) {
    cab::Input::SetAxis("Horizontal", -1);
    cab::Input::SetAxis("Vertical", -1);
    Seconds(2);
    const cab::Vector3 p = attendant->transform().position();
    EXPECT_FLOAT_EQ(p.x, -0.5f);
    EXPECT_FLOAT_EQ(p.z, -20.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST_F(Walking, WalkingUpTheAisleTakesAnOrder) {
    Passenger p = AddPassenger(1, {{"Tea?", "Tea", 2}});
    Tick();
    p.customer->OrderGeneratedFunc(1);
    p.customer->StartTimerFunc();
    cab::Input::SetAxis("Vertical", 1);
    // From z = -20 to the seat row at z = 3: under 8 s at 3 m/s.
    ASSERT_TRUE(TickUntil([&] { return p.customer->CurrentStateID == 2; }, 9 * kTicksPerSecond));
    EXPECT_NEAR(attendant->transform().position().z, OrderSpot(p).z - 0.6f, 0.1f);
}

TEST_F(Walking, AnAttendantTheTriggersCannotSeeIsReported) {
    cab::LogCapture log;
    world().CreateObject("Stray")->AddComponent<AttendantMover>();
    Tick();
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "AttendantMover on Stray").size(), 3u);
    EXPECT_TRUE(log.Find(cab::LogLevel::Warning, "AttendantMover on Attendant").empty());
}

// "Up" walks away from the viewer and "right" to the screen's right, whichever way the camera looks:
// a camera turned round (looking back along the aisle) turns the walk round with it.
TEST_F(Walking, TheAxesWalkAsTheCameraSeesThem) {
    struct Case {
        cab::Vector3 forward;
        float h, v;
        cab::Vector2 walk;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 1, {0, 1}},        // along the aisle: up is +z
        {{0, 0, 1}, 1, 0, {1, 0}},        // and right is +x
        {{0, -0.3f, -1}, 0, 1, {0, -1}},  // looking back: up walks towards the galley
        {{0, 0, -1}, 1, 0, {-1, 0}},      // and right is -x
        {{1, 0, 0}, 0, 1, {1, 0}},        // looking across
        {{0, -1, 0}, 0, 1, {0, 1}},       // straight down: no heading, along the aisle
    };
    for (const Case& c : cases) {
        const cab::Vector2 w = AttendantMover::ViewRelative(c.h, c.v, c.forward);
        EXPECT_NEAR(w.x, c.walk.x, 1e-4f) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
        EXPECT_NEAR(w.y, c.walk.y, 1e-4f) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    }
}

}  // namespace
}  // namespace servicetest
