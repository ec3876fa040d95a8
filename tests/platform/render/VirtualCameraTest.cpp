/*
 * Checks how CameraBrain moves and zooms the camera on its own object to match whichever virtual
 * rig is live. The fixture puts Camera and CameraBrain on one object, and Rig() adds rigs that
 * stay inactive until a test switches them on. Each test then advances game time with Tick and
 * calls Draw, and only after Draw does it read the camera, because that is the step expected to
 * move it.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"

namespace cab {
namespace {

class VirtualCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* o = world->CreateObject("Camera");
        camera = o->AddComponent<Camera>();
        camera->fieldOfView = 60;
        brain = o->AddComponent<CameraBrain>();
        brain->defaultBlend = 1.0f;
        world->Tick();
    }
    // The object is deactivated before the component is added, so a test can still set blendTime,
    // priority or lookAt before the rig competes to be live.
    VirtualCamera* Rig(const std::string& name, Vector3 at, float fov = 40, bool active = false) {
        SceneObject* o = world->CreateObject(name);
        o->SetActive(active);
        o->transform().SetPosition(at);
        auto* rig = o->AddComponent<VirtualCamera>();
        rig->fieldOfView = fov;
        return rig;
    }
    void Draw() { world->BeforeRender(); }
    Vector3 At() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheCameraBlendsToTheLiveRigOverItsBlendTimeOnGameTime) {
    camera->transform().SetPosition({0, 0, 0});
    VirtualCamera* rig = Rig("Rig", {10, 0, 0});
    rig->gameObject().SetActive(true);
    Draw();
    EXPECT_EQ(brain->ActiveRig(), rig);
    EXPECT_NEAR(At().x, 0, 1e-4) << "the blend starts where the camera was";
    world->Tick(30);  // half way: eased, so exactly half
    Draw();
    EXPECT_NEAR(At().x, 5, 1e-3);
    // Field of view blends along with position: half way from 60 to 40 is 50.
    EXPECT_NEAR(camera->fieldOfView, 50, 1e-3);
    Time::timeScale = 0;  // a paused game holds the blend
    world->Tick(60);
    Draw();
    EXPECT_NEAR(At().x, 5, 1e-3);
    Time::timeScale = 1;
    // 30 ticks before the pause and 40 after make 70, past the 60 of a one-second blend, so the
    // camera must stop at 10 and not overshoot.
    world->Tick(40);
    Draw();
    EXPECT_NEAR(At().x, 10, 1e-4);
    EXPECT_NEAR(camera->fieldOfView, 40, 1e-4);
}

TEST_F(VirtualCameraTest, AZeroBlendCutsAndALookAtTurnsTheRig) {
    SceneObject* target = world->CreateObject("Target");
    target->transform().SetPosition({0, 0, 10});
    VirtualCamera* rig = Rig("Rig", {0, 0, 0});
    rig->blendTime = 0;
    rig->lookAt = &target->transform();
    // A quarter turn about y would leave the rig's own forward with z = 0, so a z of 1 can only
    // come from lookAt.
    rig->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3{0, 1, 0}));
    rig->gameObject().SetActive(true);
    Draw();
    const Vector3 forward = camera->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(forward.z, 1, 1e-4) << "looking at the target, not along the rig's own turn";
    EXPECT_NEAR(At().z, 0, 1e-4);
}

TEST_F(VirtualCameraTest, TheHighestPriorityWinsThenTheLatestAndNoRigLeavesTheCameraAlone) {
    VirtualCamera* a = Rig("A", {1, 0, 0});
    VirtualCamera* b = Rig("B", {2, 0, 0});
    VirtualCamera* c = Rig("C", {3, 0, 0});
    a->blendTime = b->blendTime = c->blendTime = 0;
    a->gameObject().SetActive(true);
    b->gameObject().SetActive(true);
    EXPECT_EQ(VirtualCamera::Live(), b) << "the later of equals";
    // Activated last but with a low priority, so recency must only break ties.
    c->priority = 5;
    c->gameObject().SetActive(true);
    EXPECT_EQ(VirtualCamera::Live(), b) << "a lower priority never takes over";
    a->priority = 20;
    EXPECT_EQ(VirtualCamera::Live(), a);
    Draw();
    EXPECT_NEAR(At().x, 1, 1e-4);

    // Three ways for a rig to drop out: its object deactivated, its component disabled, its object
    // destroyed.
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    world->Destroy(&c->gameObject());
    EXPECT_EQ(VirtualCamera::Live(), nullptr);
    camera->transform().SetPosition({7, 7, 7});
    Draw();
    EXPECT_EQ(brain->ActiveRig(), nullptr);
    EXPECT_NEAR(At().x, 7, 1e-4) << "without a live rig the camera holds its shot";
}

}  // namespace
}  // namespace cab
