// What the 3D view shows of the generated models, seen from where the game's cameras go.
#include "CabinFixture.h"
#include "WindowFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace cab::testing {
namespace {

class WindowModelTest : public WindowFixture {
protected:
    // A camera at `at` looking along `yaw` (degrees about y; 0 looks along +z).
    void Look(Vector3 at, float yaw, float pitch = 0) {
        SceneObject* o = world->CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().localPosition = at;
        o->transform().SetLocalEulerAngles({pitch, yaw, 0});
        auto* cam = o->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->nearClipPlane = 0.05f;
        cam->backgroundColor = {0, 0, 0, 1};
        SceneObject* sun = world->CreateObject("Sun");
        sun->transform().SetLocalEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->intensity = 0.55f;
    }
};

// The galley has see-through coffee pots: its solid back wall must still hide the ovens and
// coffee makers on the far side of it when the follow camera looks at it from behind.
TEST_F(WindowModelTest, APartlyClearModelHidesWhatIsBehindItsSolidParts) {
    Prop(*world, "Cabin/Galley", {0, 0, 0});
    Look({0, 1.45f, -1.6f}, 0);
    auto img = Frame();
    // Across the back wall at the height of the oven doors (dark) and coffee makers (dark grey).
    int darkest = 255;
    for (int x = 300; x <= 980; x += 10) {
        Rgb p = PixelAt(img, x, 380);
        darkest = std::min(darkest, std::max({p.r, p.g, p.b}));
    }
    EXPECT_GT(darkest, 120) << "something dark shows through the galley's back wall";
}

// Seen from the front the same model shows its ovens' dark doors.
TEST_F(WindowModelTest, TheGalleyFromTheAisleShowsItsOvens) {
    Prop(*world, "Cabin/Galley", {0, 0, 0});
    Look({0, 1.45f, 1.6f}, 180);
    auto img = Frame();
    int dark = 0;
    for (int x = 300; x <= 980; x += 10) {
        Rgb p = PixelAt(img, x, 380);
        if (std::max({p.r, p.g, p.b}) < 60) ++dark;
    }
    EXPECT_GT(dark, 5) << "no oven door in view";
}

}  // namespace
}  // namespace cab::testing
