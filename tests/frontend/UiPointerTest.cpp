// Presses, releases and drags on the drawn widgets, from a hand-made hit list (no window needed).
#include <gtest/gtest.h>

#include "frontend/UiPointer.h"
#include "frontend/VirtualControls.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cab::frontend {
namespace {

// Two groups of tests share this file. The fixture tests pass a vector of hits to Press and
// Release, where a later entry lies on top of an earlier one, and check which widget took the
// press and whether the release clicked it. The VirtualControls tests need no world: they press
// and move fingers or set keys, call FeedTick to write the result, and read it back as axes. Input
// is global state, so every test starts and ends with a reset, in the fixture or in its own body.
class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Input::Reset();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
    }

    // A hit covering [x0, x1) x [y0, y1) in GUI points.
    UiHit HitFor(SceneObject* o, float x0, float y0, float x1, float y1) {
        UiHit h;
        h.object = o;
        // Corners run bottom-left, top-left, top-right, bottom-right on screen, since y1 is the
        // lower edge when y grows downwards.
        h.quad = {Vector2{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
        // The clip area is far larger than the quads used here, so the quad alone decides what is
        // hit.
        h.clipMin = {0, 0};
        h.clipMax = {10000, 10000};
        return h;
    }

    // The listener keeps a reference to the caller's counter, while the button lives until
    // TearDown. Click it only while that counter is in scope.
    SceneObject* ButtonWithCount(const char* name, int& clicks) {
        SceneObject* o = world->CreateObject(name);
        o->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        return o;
    }

    std::unique_ptr<World> world;
    UiPointer pointer;
};

TEST_F(UiPointerTest, ReleaseOverThePressedButtonClicksOnce) {
    int clicks = 0;
    SceneObject* b = ButtonWithCount("B", clicks);
    std::vector<UiHit> hits{HitFor(b, 10, 10, 110, 60)};
    EXPECT_TRUE(pointer.Press(UiPointer::kMouse, {50, 30}, hits));
    EXPECT_EQ(pointer.State().pressed.Get(), b->GetComponent<Button>());
    // The release is 5 points away from the press on both axes but still inside the quad: the same
    // widget counts, not the same point.
    EXPECT_TRUE(pointer.Release(UiPointer::kMouse, {55, 35}, hits));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {55, 35}, hits));  // nothing held any more
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ReleaseElsewhereOrOnAnotherButtonDoesNotClick) {
    int a = 0, c = 0;
    SceneObject* ba = ButtonWithCount("A", a);
    SceneObject* bc = ButtonWithCount("C", c);
    std::vector<UiHit> hits{HitFor(ba, 0, 0, 100, 100), HitFor(bc, 200, 0, 300, 100)};
    pointer.Press(UiPointer::kMouse, {50, 50}, hits);
    // x = 250 is inside C, which never got the press, so neither button clicks.
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {250, 50}, hits));
    pointer.Press(UiPointer::kMouse, {50, 50}, hits);
    // x = 150 falls in the gap between A, which ends at 100, and C, which starts at 200.
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {150, 50}, hits));
    EXPECT_EQ(a + c, 0);
}

TEST_F(UiPointerTest, TopmostGraphicTakesThePressAndPanelsBlock) {
    int under = 0;
    SceneObject* b = ButtonWithCount("Under", under);
    SceneObject* panel = world->CreateObject("Panel");  // a plain picture drawn over the button
    // At x = 25 both quads match, and the panel wins because it comes later in the list.
    std::vector<UiHit> hits{HitFor(b, 0, 0, 100, 100), HitFor(panel, 0, 0, 50, 100)};
    EXPECT_TRUE(pointer.Press(UiPointer::kMouse, {25, 50}, hits));  // taken by the panel: no joystick
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {25, 50}, hits));
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(pointer.Press(UiPointer::kMouse, {500, 500}, hits));  // nothing drawn there
}

TEST_F(UiPointerTest, ALabelInsideAButtonPressesTheButton) {
    int clicks = 0;
    SceneObject* b = ButtonWithCount("B", clicks);
    SceneObject* label = world->CreateObject("Label", &b->transform());
    // The label covers the button at (50, 50) and has no Button of its own, so the click has to
    // reach its parent.
    std::vector<UiHit> hits{HitFor(b, 0, 0, 100, 100), HitFor(label, 10, 10, 90, 90)};
    pointer.Press(7, {50, 50}, hits);
    pointer.Release(7, {50, 50}, hits);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, NonInteractableAndDestroyedButtonsAreSafe) {
    int clicks = 0;
    SceneObject* b = ButtonWithCount("B", clicks);
    b->GetComponent<Button>()->interactable = false;
    std::vector<UiHit> hits{HitFor(b, 0, 0, 100, 100)};
    pointer.Press(UiPointer::kMouse, {50, 50}, hits);
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {50, 50}, hits));
    b->GetComponent<Button>()->interactable = true;
    // Interactable again, so this press can take hold; otherwise the destroyed button would prove
    // nothing about the release.
    pointer.Press(UiPointer::kMouse, {50, 50}, hits);
    world->Destroy(b);  // gone before the release: the hit list is stale
    EXPECT_FALSE(pointer.Release(UiPointer::kMouse, {50, 50}, hits));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, TogglesAndLinksAreClickedLikeAutomationDoes) {
    SceneObject* t = world->CreateObject("Toggle");
    auto* toggle = t->AddComponent<Toggle>();
    SceneObject* l = world->CreateObject("Terms");
    auto* text = l->AddComponent<Text>();
    text->text = "read the <link=terms>terms</link>";
    std::string clicked;
    text->onLinkClicked.Add([&](const std::string& n) { clicked = n; });
    UiHit th = HitFor(l, 0, 200, 300, 240);
    // The link covers x 100 to 160 of a label 300 wide, so x = 20 misses it while 120 and 125 are
    // on it.
    th.links.push_back({"terms", {100, 200}, {160, 240}});
    // The vector copies th, so its link must be added before this line.
    std::vector<UiHit> hits{HitFor(t, 0, 0, 50, 50), th};
    pointer.Press(1, {10, 10}, hits);
    pointer.Release(1, {10, 10}, hits);
    EXPECT_TRUE(toggle->isOn);
    pointer.Press(1, {20, 220}, hits);  // on the label, off the link
    pointer.Release(1, {20, 220}, hits);
    EXPECT_EQ(clicked, "");
    pointer.Press(1, {120, 220}, hits);
    pointer.Release(1, {125, 220}, hits);
    EXPECT_EQ(clicked, "terms");
}

TEST(VirtualControls, StickAndKeysFeedTheMoveAxes) {
    Input::Reset();
    VirtualControls c;
    c.stickRadius = 100;
    Vector2 view(1280, 720);
    EXPECT_TRUE(c.Press(1, {300, 400}, view));  // left half: the stick
    c.Move(1, {350, 340});                      // right and up (GUI y grows downwards)
    c.FeedTick();
    // Offset from the press point over the radius: (350 - 300) / 100 = 0.5 across and (400 - 340)
    // / 100 = 0.6 up.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-4f);
    c.Move(1, {900, 400});  // far past the rim: full deflection, no more
    c.FeedTick();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4f);
    // The finger lifts first, so the keys alone make the next values.
    c.Release(1);
    c.SetKeys({true, false, false, true});  // left + down
    c.FeedTick();
    // Two keys at once give a direction of length 1, so each axis gets 1 / sqrt(2), about 0.7071,
    // not a full 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.7071f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.7071f, 1e-3f);
    Input::Reset();
}

TEST(VirtualControls, PadMovesTheCameraAxesForOneTick) {
    Input::Reset();
    VirtualControls c;
    c.padSensitivity = 0.01f;
    Vector2 view(1280, 720);
    c.Press(2, {900, 300}, view);  // right half: the pad
    c.Move(2, {940, 280});
    c.FeedTick();
    // Pad travel times sensitivity: 40 * 0.01 = 0.4 across and (300 - 280) * 0.01 = 0.2 up.
    EXPECT_NEAR(Input::GetAxis("Horizontal2"), 0.4f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical2"), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    c.FeedTick();  // the finger rests: no movement
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal2"), 0.0f);
    Input::Reset();
}

TEST(VirtualControls, AxesSetByAutomationStandWhileThePlayerIsIdle) {
    Input::Reset();
    VirtualControls c;
    c.FeedTick();
    Input::SetAxis("Horizontal", 0.75f);
    // With no finger or key in use, the feed must leave the axis alone, or it would wipe the 0.75
    // set from outside.
    c.FeedTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.75f);
    // The second flag is the right key, and it replaces the 0.75 with full deflection.
    c.SetKeys({false, true, false, false});
    c.FeedTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    c.SetKeys({});
    c.FeedTick();  // letting go is written once
    // The axis goes to 0 after the keys are let go; the earlier 0.75 is not brought back.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::Reset();
}

}  // namespace
}  // namespace cab::frontend
