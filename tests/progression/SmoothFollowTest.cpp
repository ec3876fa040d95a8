/*
 * Checks how a rig with a SmoothFollow trails its target: where it settles, how fast it eases,
 * which way it turns and when it stays put. The fixture gives the component a target, and each
 * test then sets poses and damping, ticks the world and reads the rig's transform. Damping is
 * multiplied by the scaled frame time, so the numbers expected after one or two ticks depend on
 * the tick's length.
 */
#include "progression/SmoothFollow.h"

#include <glm/gtc/quaternion.hpp>

#include "ProgressionFixture.h"

namespace {

class SmoothFollowTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<SmoothFollow>();
        target = Object("Target");
        rig = Object("Rig");
        follow = rig->AddComponent<SmoothFollow>();
        follow->SetTarget(&target->transform());
    }

    cab::SceneObject* target = nullptr;
    cab::SceneObject* rig = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, SettlesBehindTheTargetAtItsDistanceAndHeightLookingAtIt) {
    target->transform().SetPosition({4, 1, -2});
    // Facing +x: heading 90 degrees, beyond what an x-y-z Euler decomposition reports.
    target->transform().SetRotation(glm::angleAxis(glm::radians(120.0f), cab::Vector3(0, 1, 0)));
    follow->Distance(3.0f);
    follow->Height(1.5f);
    // Enough ticks for the easing to shrink what is left below the 1e-3 tolerance.
    world.Tick(600);
    cab::Vector3 p = rig->transform().position();
    float a = glm::radians(120.0f);
    // Three units back along the target's heading: 120 degrees points to (0.866, 0, -0.5), so the
    // rig belongs at about x 1.40, z -0.5. Its height is the target's 1 plus 1.5.
    cab::Vector3 expected = cab::Vector3(4, 1, -2) - cab::Vector3(std::sin(a), 0, std::cos(a)) * 3.0f;
    EXPECT_NEAR(p.x, expected.x, 1e-3);
    EXPECT_NEAR(p.z, expected.z, 1e-3);
    EXPECT_NEAR(p.y, 2.5f, 1e-3);
    cab::Vector3 toTarget = glm::normalize(cab::Vector3(4, 1, -2) - p);
    EXPECT_GT(glm::dot(rig->transform().forward(), toTarget), 0.9999f);
}

TEST_F(SmoothFollowTest, EasesByTheDampingTimesTheFrameTimeAndStandsStillWhenTimeStops) {
    target->transform().SetPosition({0, 10, 0});
    follow->height = 0;
    follow->heightDamping = 6.0f;  // a tenth of the way per 1/60 s tick
    world.Tick();
    EXPECT_NEAR(rig->transform().position().y, 1.0f, 1e-4);
    world.Tick();
    // The second tick covers a tenth of the 9 units left, 1 + 0.9.
    EXPECT_NEAR(rig->transform().position().y, 1.9f, 1e-4);
    cab::Time::timeScale = 0;
    world.Tick(10);
    EXPECT_NEAR(rig->transform().position().y, 1.9f, 1e-4);
    cab::Time::timeScale = 1;
}

TEST_F(SmoothFollowTest, TurnsTheShortWayRound) {
    rig->transform().SetRotation(glm::angleAxis(glm::radians(170.0f), cab::Vector3(0, 1, 0)));
    target->transform().SetRotation(glm::angleAxis(glm::radians(-170.0f), cab::Vector3(0, 1, 0)));
    follow->rotationDamping = 30.0f;  // half-way per tick
    world.Tick();
    // Half-way from 170 to 190 (= -170) is 180, not 0.
    cab::Vector3 behind = glm::normalize(target->transform().position() - rig->transform().position());
    // A heading of 180 looks along -z; turning the long way through 0 would give +1.
    EXPECT_NEAR(behind.z, -1.0f, 1e-3);
}

TEST_F(SmoothFollowTest, NoTargetOrDisabledLeavesTheRigAlone) {
    rig->transform().SetPosition({1, 2, 3});
    follow->SetEnabled(false);
    world.Tick(5);
    EXPECT_EQ(rig->transform().position(), cab::Vector3(1, 2, 3));
    follow->SetEnabled(true);
    // The component still refers to the destroyed target here and has to behave as if it had none.
    world.Destroy(target);
    world.Tick(5);
    EXPECT_EQ(rig->transform().position(), cab::Vector3(1, 2, 3));
}

}  // namespace
