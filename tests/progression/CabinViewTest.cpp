// The flight's view helpers: the follow camera's non-turning anchor, the bubbles' distance scale and
// the airline livery on the cabin's branded parts.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "ProgressionFixture.h"
#include "platform/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "progression/CameraAnchor.h"
#include "progression/ChangeTexture.h"
#include "progression/DistanceScale.h"
#include "progression/SmoothFollow.h"
#include "state/SavedKeys.h"

namespace {

// Turns about the vertical axis by an angle in degrees; glm expects radians, hence the conversion.
cab::Quaternion Heading(float degrees) {
    return glm::angleAxis(glm::radians(degrees), cab::Vector3(0, 1, 0));
}

// Chains three objects: the walker moves, the anchor follows her position plus a fixed offset, and
// the rig's SmoothFollow trails the anchor. Tests move only the walker and read the result off the
// rig.
class CameraAnchorTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<SmoothFollow>();
        cab::Register<CameraAnchor>();
        walker = Object("Attendant");
        walker->transform().SetPosition({0, 0, 2});
        anchor = Object("Focus")->AddComponent<CameraAnchor>();
        anchor->target = &walker->transform();
        anchor->offset = {0.3f, 1.1f, 2.5f};
        rig = Object("Rig");
        follow = rig->AddComponent<SmoothFollow>();
        follow->SetTarget(&anchor->transform());
        follow->distance = 3.8f;
        follow->height = 0.9f;
    }
    cab::SceneObject* walker = nullptr;
    CameraAnchor* anchor = nullptr;
    cab::SceneObject* rig = nullptr;
    SmoothFollow* follow = nullptr;
};

// The attendant turns to each seat she walks to; the camera following her anchor stays behind her
// on the aisle's line, looking along it, instead of swinging round into the side wall.
TEST_F(CameraAnchorTest, TheCameraStaysBehindLookingAlongTheAisleWhicheverWaySheFaces) {
    for (float facing : {0.0f, 90.0f, -90.0f, 180.0f}) {
        walker->transform().SetRotation(Heading(facing));
        walker->transform().SetPosition({0.3f, 0, 4});
        // The follow is gradual, so many ticks pass before measuring to let the rig settle at its
        // final place.
        world.Tick(240);
        const cab::Vector3 p = rig->transform().position();
        // Walker x 0.3 plus offset x 0.3 gives 0.6 for each facing. An offset that turned with her
        // would put the anchor at x 2.8 when she faces 90 degrees.
        EXPECT_NEAR(p.x, 0.6f, 1e-3f) << "facing " << facing;
        // The anchor stands at 4 + 2.5 = 6.5 and the rig 3.8 behind it, at 2.7.
        EXPECT_NEAR(p.z, 4 + 2.5f - 3.8f, 1e-3f) << "facing " << facing;
        // Offset height 1.1 plus follow height 0.9 gives 2.0.
        EXPECT_NEAR(p.y, 2.0f, 1e-2f) << "facing " << facing;
        // Looking at the anchor from 3.8 behind and 0.9 above tilts the view down a little, so
        // forward z is about 0.97 rather than 1.
        EXPECT_GT(rig->transform().forward().z, 0.95f) << "facing " << facing;
        // The glm constructor takes w first, so this is the identity rotation.
        EXPECT_EQ(anchor->transform().rotation(), cab::Quaternion(1, 0, 0, 0)) << "the anchor never turns";
    }
}

TEST_F(CameraAnchorTest, WithoutATargetTheAnchorStaysWhereItIs) {
    anchor->transform().SetPosition({1, 2, 3});
    // No tick runs between placing the anchor and destroying its target, so the anchor gets no
    // chance to move to the walker first.
    world.Destroy(walker);
    world.Tick(3);
    EXPECT_EQ(anchor->transform().position(), cab::Vector3(1, 2, 3));
}

// The camera stays at its starting place and the bubble moves along z only, so the z passed to
// ScaleAt is the distance. The bubble's own scale of 0.002 is the base that the factors multiply.
class DistanceScaleTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<DistanceScale>();
        cameraObject = Object("Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<cab::Camera>();
        bubble = Object("Bubble");
        bubble->transform().localScale = {0.002f, 0.002f, 0.002f};
        scale = bubble->AddComponent<DistanceScale>();
        scale->nearDistance = 2.5f;
        scale->maxScale = 2.0f;
    }
    // Returns the factor applied on top of the bubble's own scale. Both calls are needed: the tick
    // lets the component start, and BeforeRender is where the scale changes.
    float ScaleAt(float distance) {
        bubble->transform().SetPosition({0, 0, distance});
        world.Tick();
        world.BeforeRender();
        return bubble->transform().localScale.x / 0.002f;
    }
    cab::SceneObject* cameraObject = nullptr;
    cab::SceneObject* bubble = nullptr;
    DistanceScale* scale = nullptr;
};

TEST_F(DistanceScaleTest, GrowsWithTheDistanceBeyondNearUpToItsLimitFromItsOwnScale) {
    // Beyond near the factor is distance / 2.5: 3.75 gives 1.5 and 5 gives 2, while 40 would give
    // 16 and stops at maxScale 2. The last row comes back to 1, which shows that factors do not
    // build up from frame to frame.
    struct {
        float distance, factor;
    } cases[] = {{0.5f, 1.0f}, {2.5f, 1.0f}, {3.75f, 1.5f}, {5.0f, 2.0f}, {40.0f, 2.0f}, {1.0f, 1.0f}};
    for (auto c : cases) EXPECT_NEAR(ScaleAt(c.distance), c.factor, 1e-4f) << "at " << c.distance << " m";
    bubble->transform().SetPosition({0, 0, 5});
    world.Tick(3);
    // The last row left the factor at 1, and 5 m would make it 2 if a tick were enough to apply
    // it.
    EXPECT_NEAR(bubble->transform().localScale.x / 0.002f, 1.0f, 1e-4f) << "ticks alone draw nothing";
}

TEST_F(DistanceScaleTest, NearerThanCloseItShrinksDownToItsFloor) {
    EXPECT_NEAR(ScaleAt(0.1f), 1.0f, 1e-6f) << "no close distance: never shrinks";
    scale->closeDistance = 1.25f;
    scale->minScale = 0.4f;
    // Below close the factor is distance / 1.25: 1.0 gives 0.8 and 0.625 gives 0.5, while 0.1
    // would give 0.08 and is held at the floor of 0.4. Between close and near it stays 1.
    struct {
        float distance, factor;
    } cases[] = {{5.0f, 2.0f}, {2.0f, 1.0f}, {1.25f, 1.0f}, {1.0f, 0.8f}, {0.625f, 0.5f}, {0.1f, 0.4f}};
    for (auto c : cases) EXPECT_NEAR(ScaleAt(c.distance), c.factor, 1e-4f) << "at " << c.distance << " m";
    // A floor above 1 counts as 1, so coming close never enlarges the bubble; zero and negative
    // floors leave the plain 0.25 / 1.25 = 0.2; a NaN floor means no shrinking.
    struct {
        float minScale, factor;  // at 0.25 m, a fifth of close
    } floors[] = {{3.0f, 1.0f}, {0.0f, 0.2f}, {-1.0f, 0.2f}, {std::nanf(""), 1.0f}};
    for (auto f : floors) {
        scale->minScale = f.minScale;
        EXPECT_NEAR(ScaleAt(0.25f), f.factor, 1e-4f) << "floor " << f.minScale;
    }
}

TEST_F(DistanceScaleTest, SettingsThatMakeNoSenseKeepTheOwnScale) {
    // Zero cannot serve as a divisor, so the factor has to stay 1 at 10 m.
    scale->nearDistance = 0;
    EXPECT_NEAR(ScaleAt(10), 1.0f, 1e-6f);
    scale->nearDistance = 2;
    scale->maxScale = 0.5f;  // below 1: never shrinks
    EXPECT_NEAR(ScaleAt(10), 1.0f, 1e-6f);
    world.Destroy(cameraObject);
    // With this limit a camera 5 m away would give 5 / 2 = 2.5, so a factor of 1 can come only
    // from the camera being gone.
    scale->maxScale = 3;
    EXPECT_NEAR(ScaleAt(5), 1.0f, 1e-6f) << "no camera: left as it was";
}

class ChangeTextureTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<ChangeTexture>();
    }
    // A body with its livery component, started by one tick.
    cab::MeshRenderer* Body(bool withBody = true) {
        cab::SceneObject* o = Object("Bulkhead");
        auto* renderer = o->AddComponent<cab::MeshRenderer>();
        auto* change = o->AddComponent<ChangeTexture>();
        // When this is skipped, Body stays unset although a renderer sits on the same object; the
        // component has to report that rather than look for one itself.
        if (withBody) change->Body = renderer;
        return renderer;
    }
};

// The content folder holds one livery per airline, "Textures/0" onwards.
TEST_F(ChangeTextureTest, TheChosenAirlinesLiveryGoesOnTheBody) {
    for (int airline : {0, 3}) {
        // The choice is stored before the tick, because the component reads it when it starts.
        cab::SettingsStore::SetInt(SavedKeys::SelectedAirline, airline);
        cab::MeshRenderer* body = Body();
        world.Tick();
        ASSERT_TRUE(body->material.mainTexture) << "airline " << airline;
        EXPECT_EQ(body->material.mainTexture->path, ChangeTexture::TexturePath(airline));
        // A real width shows that image data was loaded, not just a path recorded.
        EXPECT_GT(body->material.mainTexture->width, 0);
    }
}

TEST_F(ChangeTextureTest, AnAirlineWithoutLiveryOrABodyWithoutRendererIsReportedAndChangesNothing) {
    cab::LogCapture log;
    cab::SettingsStore::SetInt(SavedKeys::SelectedAirline, 0);
    cab::MeshRenderer* previous = Body();
    // This tick runs while airline 0 is still selected, so the first body receives a real texture
    // that can later stand as the old livery.
    world.Tick();
    cab::SettingsStore::SetInt(SavedKeys::SelectedAirline, 97);
    cab::MeshRenderer* body = Body();
    body->material.mainTexture = previous->material.mainTexture;
    Body(false);
    // One tick starts both faulty bodies, and each has its own error message to look for.
    world.Tick();
    EXPECT_EQ(body->material.mainTexture, previous->material.mainTexture) << "the old livery stays";
    EXPECT_FALSE(log.Find(cab::LogLevel::Error, "Textures/97").empty());
    EXPECT_FALSE(log.Find(cab::LogLevel::Error, "ChangeTexture", "no Body").empty());
}

}  // namespace
