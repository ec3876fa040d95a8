// The orbit camera: turned by its axes (also while the game is paused), kept inside its room, and
// taking over the view it finds without a jump.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/render/OrbitCamera.h"

namespace cab {
namespace {

class OrbitCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* who = world->CreateObject("Attendant");
        who->transform().SetPosition({0, 0, 5});
        rig = world->CreateObject("Rig");
        orbit = rig->AddComponent<OrbitCamera>();
        orbit->target = &who->transform();
        orbit->distance = 2;
        orbit->height = 1;
        orbit->pitch = 0;
        orbit->yaw = 0;
    }
    Vector3 Focus() const { return {0, 1, 5}; }

    SceneObject* rig = nullptr;
    OrbitCamera* orbit = nullptr;
};

TEST_F(OrbitCameraTest, AxesTurnItAroundTheTargetAtItsSpeedEvenWhilePaused) {
    orbit->OnEnable();  // keeps the view it finds: none yet (the rig sits at the origin)
    orbit->yaw = 0;
    orbit->pitch = 0;
    world->Tick();
    EXPECT_NEAR(glm::length(rig->transform().position() - Focus()), 2.0f, 1e-4f);
    EXPECT_NEAR(rig->transform().position().z, 3.0f, 1e-4f) << "yaw 0 is behind the target (-z)";

    Time::timeScale = 0;
    Input::SetAxis("Horizontal2", 1);
    world->Tick(60);
    EXPECT_NEAR(orbit->yaw, 120.0f, 0.5f);
    Input::SetAxis("Horizontal2", 0);
    Input::SetAxis("Vertical2", -1);
    world->Tick(600);
    EXPECT_FLOAT_EQ(orbit->pitch, orbit->maxPitch);
    EXPECT_NEAR(glm::length(rig->transform().position() - Focus()), 2.0f, 1e-4f);
    // It looks at the focus.
    const Vector3 forward = rig->transform().forward();
    const Vector3 toFocus = glm::normalize(Focus() - rig->transform().position());
    EXPECT_GT(glm::dot(forward, toFocus), 0.999f);
}

TEST_F(OrbitCameraTest, ItIsPulledInRatherThanThroughTheWalls) {
    orbit->minBounds = {-1.5f, 0.1f, -10};
    orbit->maxBounds = {1.5f, 2.2f, 20};
    orbit->distance = 4;
    struct Case {
        float yaw, pitch;
    };
    for (Case c : {Case{90, 0}, Case{-90, 10}, Case{45, 60}, Case{0, 0}, Case{180, -10}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch);
        orbit->yaw = c.yaw;
        orbit->pitch = c.pitch;
        world->Tick();
        const Vector3 p = rig->transform().position();
        EXPECT_GE(p.x, -1.5f - 1e-4f);
        EXPECT_LE(p.x, 1.5f + 1e-4f);
        EXPECT_GE(p.y, 0.1f - 1e-4f);
        EXPECT_LE(p.y, 2.2f + 1e-4f);
        EXPECT_LE(glm::length(p - Focus()), 4.0f + 1e-4f);
    }
    // Along the aisle nothing is in the way: the whole distance.
    orbit->yaw = 0;
    orbit->pitch = 0;
    world->Tick();
    EXPECT_NEAR(glm::length(rig->transform().position() - Focus()), 4.0f, 1e-4f);
    // Sideways the wall at 1.5 m stops it.
    orbit->yaw = -90;
    world->Tick();
    EXPECT_NEAR(rig->transform().position().x, 1.5f, 1e-4f);
}

TEST_F(OrbitCameraTest, EnablingItKeepsTheCurrentView) {
    orbit->SetEnabled(false);
    rig->transform().SetPosition(Focus() + Vector3{1.2f, 0.9f, -1.2f});
    orbit->distance = glm::length(Vector3{1.2f, 0.9f, -1.2f});
    const Vector3 before = rig->transform().position();
    orbit->SetEnabled(true);
    world->Tick();
    EXPECT_NEAR(glm::length(rig->transform().position() - before), 0.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, WithoutATargetItStaysPut) {
    orbit->target.Reset();
    rig->transform().SetPosition({3, 2, 1});
    world->Tick(5);
    EXPECT_EQ(rig->transform().position(), Vector3(3, 2, 1));
}

}  // namespace
}  // namespace cab
