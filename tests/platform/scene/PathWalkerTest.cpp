/*
 * Walks a PathWalker along short paths tick by tick and checks its timing, facing, step lift and
 * arrival. Walker() builds the walker hidden, so activating its object is what starts the walk,
 * and Walk() then ticks until arrived() turns true. The parent stands 5 along x, which makes local
 * and world positions differ and shows which space the points are in. Expected times assume 60
 * ticks per game second.
 */
#include "platform/scene/PathWalker.h"

#include <cmath>

#include "platform/EngineFixture.h"

namespace cab {
namespace {

class PathWalkerTest : public EngineFixture {
protected:
    // A walker on an inactive object under a parent moved away from the origin (points are in the
    // parent's space); on arrival it hides itself and shows `seated`.
    PathWalker* Walker(std::vector<Vector3> path, float speed, float delay) {
        SceneObject* parent = world->CreateObject("Aisle");
        parent->transform().SetPosition({5, 0, 0});
        seated = world->CreateObject("Seated");
        seated->SetActive(false);
        SceneObject* o = world->CreateObject("Walker");
        o->SetActive(false);
        o->transform().SetParent(&parent->transform(), false);
        auto* w = o->AddComponent<PathWalker>();
        w->waypoints = std::move(path);
        w->speed = speed;
        w->startDelay = delay;
        // The walker hides itself first, so the second listener also proves that the event carries
        // on after its own object has gone inactive.
        EXPECT_TRUE(w->onArrived.Add(*o, "SetActive", MethodArg(false)));
        EXPECT_TRUE(w->onArrived.Add(*seated, "SetActive", MethodArg(true)));
        return w;
    }
    // Ticks until the walker has arrived: the game seconds that took, or -1 past `limit`.
    double Walk(PathWalker* w, double limit = 20) {
        const double from = Time::time;
        for (int k = 0; k < limit * 60; ++k) {
            world->Tick();
            // Read after the tick, when the listeners may already have deactivated the walker.
            if (w->arrived()) return Time::time - from;
        }
        return -1;
    }
    SceneObject* seated = nullptr;
};

TEST_F(PathWalkerTest, ItWalksThePathAtItsSpeedAfterItsDelayAndArrivesOnceAtTheLastPoint) {
    // 3 m down the aisle, then 1 m to the side: 4 m at 2 m/s after a second's wait.
    PathWalker* w = Walker({{0, 0, 4}, {0, 0, 1}, {1, 0, 1}}, 2.0f, 1.0f);
    w->gameObject().SetActive(true);
    EXPECT_NEAR(w->transform().position().z, 4, 1e-5) << "placed at the first point when shown";
    for (int k = 0; k < 54; ++k) world->Tick();  // 0.9 s: still waiting
    EXPECT_NEAR(w->transform().localPosition.z, 4, 1e-5);
    // 54 + 36 = 90 ticks, or 1.5 s; less the 1 s delay that leaves 0.5 s at 2 m/s, so z goes from
    // 4 to 3.
    for (int k = 0; k < 36; ++k) world->Tick();  // 1.5 s: 1 m walked
    EXPECT_NEAR(w->transform().localPosition.z, 3, 0.05);
    EXPECT_NEAR(w->transform().forward().z, -1, 1e-3) << "it faces the way it walks";
    const double rest = Walk(w);
    // 1 s of delay plus 4 m at 2 m/s is 3 s; the tolerance is one and a half ticks.
    EXPECT_NEAR(1.5 + rest, 3.0, 1.5 / 60);
    EXPECT_NEAR(w->transform().position().x, 6, 1e-4) << "the last point, in the parent's space";
    EXPECT_NEAR(w->transform().localPosition.z, 1, 1e-4);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_TRUE(seated->activeSelf());
}

TEST_F(PathWalkerTest, StoppedGameTimeHoldsItAndShowingItAgainStartsTheWalkOver) {
    PathWalker* w = Walker({{0, 0, 0}, {0, 0, 2}}, 1.0f, 0.0f);
    w->stepHeight = 0.05f;
    w->gameObject().SetActive(true);
    for (int k = 0; k < 30; ++k) world->Tick();
    const Vector3 half = w->transform().localPosition;
    EXPECT_NEAR(half.z, 0.5, 0.05);
    EXPECT_GT(half.y, 0.0f) << "a step lifts it";
    EXPECT_LE(half.y, 0.05f);
    Time::timeScale = 0;
    // The comparison below is exact: with time stopped, neither the position nor the step lift may
    // change at all.
    for (int k = 0; k < 120; ++k) world->Tick();
    EXPECT_EQ(w->transform().localPosition, half);
    Time::timeScale = 1;
    EXPECT_GT(Walk(w), 0);
    EXPECT_NEAR(w->transform().localPosition.y, 0, 1e-6) << "no lift once there";
    // Arrival hid the object, so this is a real activation: it must clear arrived() and put the
    // walker back at the first point.
    w->gameObject().SetActive(true);
    EXPECT_FALSE(w->arrived());
    EXPECT_NEAR(w->transform().localPosition.z, 0, 1e-6);
    EXPECT_NEAR(Walk(w), 2.0, 1.5 / 60);
}

TEST_F(PathWalkerTest, NoPathOrNoSpeedStaysWhereItIsAndNeverArrives) {
    // NaN is a case of its own because every ordered comparison with it is false, so a test like
    // speed <= 0 would let it through.
    for (auto [path, speed] : {std::pair{std::vector<Vector3>{}, 1.0f},
                               std::pair{std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}}, 0.0f},
                               std::pair{std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}}, -1.0f},
                               std::pair{std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}}, std::nanf("")}}) {
        // Each case gets a fresh world, so no walker from the case before is still ticking.
        world = std::make_unique<World>();
        PathWalker* w = Walker(path, speed, 0);
        w->gameObject().SetActive(true);
        // 2 s is twice what the 1 m path would take at 1 m/s, so a walker that moved would have
        // arrived by then.
        EXPECT_EQ(Walk(w, 2), -1) << speed;
        EXPECT_NEAR(w->transform().localPosition.z, 0, 1e-6);
        EXPECT_FALSE(seated->activeSelf());
    }
}

}  // namespace
}  // namespace cab
