/*
 * Checks where UI rectangles end up on the screen, with expected pixels worked out by hand for a
 * 1280 x 720 screen whose origin is at the bottom left. The fixture makes a canvas, and tests hang
 * rectangles under it with AddRect or TopLeftPanel, change the screen, the canvas or a component,
 * and compare ScreenRect. Layout is run either directly through Layout or by world->Tick, which is
 * also what makes a compact placement react. Screen size and text scale are global, so they have
 * to be set before the rectangle is read. Camera projection and the choice of the main camera are
 * tested here too, because a world-space canvas depends on them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CompactPlacement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace cab {
namespace {

class RectLayoutTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvasObject = world->CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }
    // Anchors and pivot are fractions, of the parent and of the rectangle itself, with y pointing
    // up. The size is the span between the anchors plus sizeDelta, so with equal anchors sizeDelta
    // is the size itself.
    RectTransform* AddRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 pos, Vector2 size) {
        SceneObject* o = world->CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    // A panel hanging from the screen's top-left corner.
    RectTransform* TopLeftPanel(Vector2 size) {
        // The pivot is the panel's own top-left corner, so its top edge is at y = 720 and children
        // placed from the top have a screen y of 720 minus their offset minus their height.
        return AddRect("Panel", &canvasObject->transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, size);
    }
    static void ExpectRect(const Rect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.x, x, 1e-3f);
        EXPECT_NEAR(r.y, y, 1e-3f);
        EXPECT_NEAR(r.width, w, 1e-3f);
        EXPECT_NEAR(r.height, h, 1e-3f);
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(RectLayoutTest, ScreenRectFollowsAnchorsPivotAndOffsetsAt1280x720) {
    Transform* root = &canvasObject->transform();
    // For "stretched with margins" the anchors span 1280 x 720 and sizeDelta takes off 20 and 40,
    // giving 1260 x 680; centred on (640, 360) that starts at (10, 20). For "top-left corner" the
    // pivot lands at (10, 700), and the height of 50 below it gives y = 650.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;  // screen pixels, origin bottom-left
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, {10, 650, 200, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50}, {1225, 5, 50, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        {"stretched across the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = AddRect(c.name, root, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        Rect r = rt->ScreenRect();
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // rect is in canvas units and ScreenRect in pixels; the sizes agree here because the
        // canvas scale is 1.
        EXPECT_EQ(rt->rect().size(), c.expected.size());
    }
}

TEST_F(RectLayoutTest, NestedRectsScaleAndObjectsWithoutARectPassTheirParentThrough) {
    RectTransform* parent = AddRect("Frame", &canvasObject->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0},
                                    {-100, -100});  // (50, 50, 1180, 620)
    RectTransform* corner =
        AddRect("Corner", &parent->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    ExpectRect(corner->ScreenRect(), 50, 50, 100, 100);

    SceneObject* group = world->CreateObject("Plain", &parent->transform());  // no RectTransform
    RectTransform* inner = AddRect("Inner", &group->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    // The anchor is the top-right corner of Frame, (1230, 670), as if Plain were not there; the
    // pivot then puts the 10 x 10 box to the left of and below it.
    ExpectRect(inner->ScreenRect(), 1220, 660, 10, 10);

    RectTransform* scaled =
        AddRect("Scaled", &parent->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    scaled->transform().localScale = {2, 2, 1};
    // Scaling happens about the pivot, here the centre (640, 360), so 100 x 100 grows to 200 x 200
    // evenly on each side.
    ExpectRect(scaled->ScreenRect(), 540, 260, 200, 200);
    RectTransform* child = AddRect("Child", &scaled->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 10});
    ExpectRect(child->ScreenRect(), 560, 260, 20, 20);  // the parent's scale applies to offsets and sizes
}

TEST_F(RectLayoutTest, CanvasScalerFitsTheReferenceResolutionAndNoCanvasMeansNoRect) {
    RectTransform* rt =
        AddRect("Box", &canvasObject->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    Screen::width = 2560;
    Screen::height = 1440;
    // Width and height are both twice the 1280 x 720 reference, so the result is 2 however the two
    // ratios are blended.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectRect(rt->ScreenRect(), 1180, 620, 200, 200);
    // A narrow, tall screen: the blend would make the canvas narrower than the reference; Expand
    // scales by the tighter side so it stays at least 1280 units wide.
    Screen::width = 640;
    Screen::height = 1440;
    // The ratios are 640 / 1280 = 0.5 and 1440 / 720 = 2. The blend multiplies rather than
    // averages: the square root of 0.5 x 2 is 1, where a plain average would give 1.25.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Screen::width = 2560;
    canvas->scaleMode = ScaleMode::ConstantPixelSize;
    // Constant pixel size ignores the reference: the box keeps 100 pixels around the centre (1280,
    // 720) of the larger screen.
    ExpectRect(rt->ScreenRect(), 1230, 670, 100, 100);

    // Made without a parent, so there is no canvas above it; the answer is an empty rectangle and
    // a null canvas, not a failure.
    SceneObject* loose = world->CreateObject("Loose");
    auto* orphan = loose->AddComponent<RectTransform>();
    EXPECT_EQ(orphan->ScreenRect(), Rect());
    EXPECT_EQ(orphan->canvas(), nullptr);
}

// The player's text size and the canvas's floor: the scale the screen fits, times the text size,
// never under the floor; the canvas's size in units is what is left of the screen.
TEST_F(RectLayoutTest, TextScaleAndMinimumScaleSetTheCanvasSize) {
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    // Expand takes the smaller ratio, then the text scale multiplies it, then the floor applies.
    // At 640 x 480 the ratios are 0.5 and 0.67, so text at 1.5 gives 0.75, which a floor of 1
    // raises to 1. At 1920 x 1080 it is 1.5 x 1.5 = 2.25. A negative or NaN text scale counts as
    // 1.
    struct Case {
        int width, height;
        float textScale, floor;
        float expected;
    } cases[] = {
        {1280, 720, 1, 0, 1},
        {1280, 720, 1.5f, 0, 1.5f},
        {1280, 720, 1.25f, 1, 1.25f},
        {640, 480, 1, 0, 0.5f},
        {640, 480, 1, 1, 1},     // the floor keeps units as large as pixels
        {640, 480, 1.5f, 1, 1},  // the floor already does more than the text size
        {1920, 1080, 1.5f, 1, 2.25f},
        {1280, 720, -2, 0, 1},  // not a text size: as made
        {1280, 720, std::nanf(""), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " text " +
                     std::to_string(c.textScale) + " floor " + std::to_string(c.floor));
        Screen::width = c.width;
        Screen::height = c.height;
        Canvas::textScale = c.textScale;
        canvas->minScaleFactor = c.floor;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.expected);
        EXPECT_FLOAT_EQ(canvas->size().x, c.width / c.expected);
        EXPECT_FLOAT_EQ(canvas->size().y, c.height / c.expected);
    }
    // textScale belongs to the class and not to this canvas, so it is put back here.
    Canvas::textScale = 1;
}

// A compact placement takes over while the canvas is narrow (a small screen, or a large text size),
// and gives the object back the place it had, whatever that was, when it widens again.
TEST_F(RectLayoutTest, CompactPlacementFollowsTheCanvasWidth) {
    RectTransform* rt =
        AddRect("Meter", &canvasObject->transform(), {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -12}, {344, 42});
    auto* compact = rt->gameObject().AddComponent<CompactPlacement>();
    // Compared with the canvas width in units, not with screen pixels: a larger text scale can
    // trigger it on an unchanged screen.
    compact->belowWidth = 1100;
    compact->anchorMin = compact->anchorMax = compact->pivot = {0, 1};
    compact->anchoredPosition = {12, -58};
    compact->sizeDelta = {262, 42};
    world->Tick();
    EXPECT_FALSE(compact->compact());
    // Back at the top centre: x is 640 - 344 / 2 = 468 and y is 720 - 12 - 42 = 666.
    ExpectRect(rt->ScreenRect(), 468, 666, 344, 42);

    Canvas::textScale = 1.5f;  // 853 units wide
    world->Tick();
    EXPECT_TRUE(compact->compact());
    ExpectRect(rt->ScreenRect(), 12 * 1.5f, 720 - 58 * 1.5f - 42 * 1.5f, 262 * 1.5f, 42 * 1.5f);

    Canvas::textScale = 1;
    // Leaving the compact state restores the place saved on entering it, so the offset is -12
    // again afterwards and y is 666, not 658.
    rt->anchoredPosition = {0, -20};  // moved by someone else while compact: that is not kept
    world->Tick();
    EXPECT_FALSE(compact->compact());
    ExpectRect(rt->ScreenRect(), 468, 666, 344, 42);

    // The height still fits at ratio 1 while the width ratio is 0.625. The blended scale is about
    // 0.79, which leaves a canvas about 1012 units wide, under the limit of 1100.
    Screen::width = 800;  // a narrow window does the same
    world->Tick();
    EXPECT_TRUE(compact->compact());
    EXPECT_EQ(rt->sizeDelta, Vector2(262, 42));
    Screen::width = 1280;
}

TEST_F(RectLayoutTest, WorldSpaceCanvasProjectsThroughTheMainCamera) {
    SceneObject* camObject = world->CreateObject("Camera");
    camObject->tag = "MainCamera";
    camObject->AddComponent<Camera>();
    canvas->renderMode = RenderMode::WorldSpace;
    // In world space the canvas takes its size from its own rectangle, in world units, instead of
    // from the screen.
    canvasObject->GetComponent<RectTransform>()->sizeDelta = {2, 2};
    canvasObject->transform().localPosition = {0, 0, 10};
    RectTransform* rt =
        AddRect("Label", &canvasObject->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.center().x, 640, 1e-2f);
    EXPECT_NEAR(r.center().y, 360, 1e-2f);
    EXPECT_GT(r.width, 0);
    // Points behind a camera would still project to some position, so the rectangle has to come
    // back empty rather than mirrored onto the screen.
    canvasObject->transform().localPosition = {0, 0, -10};  // behind the camera
    EXPECT_EQ(rt->ScreenRect(), Rect());
}

TEST_F(RectLayoutTest, CameraProjectsStraightAheadToTheScreenCentre) {
    SceneObject* o = world->CreateObject("Camera");
    Camera* cam = o->AddComponent<Camera>();
    // Moved and turned away from the origin, so that a projection that ignored the camera's
    // position or rotation would miss the centre.
    o->transform().localPosition = {1, 2, 3};
    o->transform().SetEulerAngles({10, 90, 0});
    Transform& t = o->transform();
    Vector3 ahead = t.position() + t.forward() * 10.0f;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640, 1e-2f);
    EXPECT_NEAR(s.y, 360, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + t.right()).x, 640);  // right on screen is the camera's right
    EXPECT_GT(cam->WorldToScreenPoint(ahead + t.up()).y, 360);     // and up is up (bottom-left origin)
    // The third value is the distance in front of the camera. The point is off centre, so the
    // round trip tests that the two conversions undo each other in x, y and depth.
    Vector3 back = cam->ScreenToWorldPoint({200, 500, 7});
    Vector3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 200, 1e-2f);
    EXPECT_NEAR(again.y, 500, 1e-2f);
    EXPECT_NEAR(again.z, 7, 1e-3f);
}

TEST_F(RectLayoutTest, MainCameraIsTheTaggedEnabledOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = world->CreateObject("A")->AddComponent<Camera>();
    SceneObject* tagged = world->CreateObject("B");
    tagged->tag = "MainCamera";
    Camera* main = tagged->AddComponent<Camera>();
    // The tag outranks creation order: this camera was made second.
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The answer follows the scene as it changes, also when a camera is destroyed.
    first->gameObject().SetActive(true);
    main->SetEnabled(true);
    EXPECT_EQ(Camera::main(), main);
    // The destroyed camera must leave the list at once, with no tick in between; otherwise main
    // could return a dangling pointer.
    world->DestroyImmediate(tagged);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(RectLayoutTest, VerticalAndHorizontalGroupsPlaceActiveChildrenInOrder) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        RectTransform* panel = TopLeftPanel({300, 400});  // screen (0, 320)-(300, 720)
        HorizontalOrVerticalLayoutGroup* group =
            vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                           panel->gameObject().AddComponent<VerticalLayoutGroup>())
                     : panel->gameObject().AddComponent<HorizontalLayoutGroup>();
        // Left and right are 10, top and bottom 5.
        group->padding = {10, 10, 5, 5};
        group->spacing = 4;
        Transform* p = &panel->transform();
        // The offset of 77 and the centred anchors must have no effect once the group has placed
        // the child.
        RectTransform* a = AddRect("A", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {77, 77}, {40, 30});
        RectTransform* hidden = AddRect("B", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 50});
        hidden->gameObject().SetActive(false);
        // A child without a RectTransform takes no slot and adds no spacing, just like the hidden
        // one: C follows A with a single gap of 4.
        world->CreateObject("NoRect", p);
        RectTransform* c = AddRect("C", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 20});
        group->Layout();
        if (vertical) {
            ExpectRect(a->ScreenRect(), 10, 720 - 5 - 30, 40, 30);
            ExpectRect(c->ScreenRect(), 10, 720 - (5 + 30 + 4) - 20, 20, 20);
            EXPECT_EQ(group->contentSize(), Vector2(10 + 40 + 10, 5 + 30 + 4 + 20 + 5));
        } else {
            ExpectRect(a->ScreenRect(), 10, 720 - 5 - 30, 40, 30);
            ExpectRect(c->ScreenRect(), 10 + 40 + 4, 720 - 5 - 20, 20, 20);
            EXPECT_EQ(group->contentSize(), Vector2(10 + 40 + 4 + 20 + 10, 5 + 30 + 5));
        }
        EXPECT_EQ(hidden->anchoredPosition, Vector2(0, 0));  // skipped, left where it was
        // Removed at once, so that the horizontal round starts with no panel left over from the
        // vertical one.
        world->DestroyImmediate(&panel->gameObject());
    }
}

TEST_F(RectLayoutTest, ChildControlStretchesAcrossTheLine) {
    RectTransform* panel = TopLeftPanel({300, 400});
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 0, 0};
    group->childControlWidth = true;
    RectTransform* a = AddRect("A", &panel->transform(), {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {40, 30});
    group->Layout();
    // The width is what the padding leaves, 300 - 10 - 20 = 270. The height is not controlled and
    // stays 30, so y is 720 - 30 = 690.
    ExpectRect(a->ScreenRect(), 10, 690, 270, 30);
}

TEST_F(RectLayoutTest, GridFillsRowsAndClonesAddedDuringATickArePlacedByItsEnd) {
    RectTransform* panel = TopLeftPanel({300, 400});
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(
            AddRect("Cell", &panel->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {1, 1}));
    world->Tick();                      // laid out in LateUpdate
    // The spacing is added to the width because the last column needs none after it: 310 / 110 is
    // 2.8, rounded down to 2.
    EXPECT_EQ(grid->columnCount(), 2);  // (300 + 10) / 110
    ExpectRect(cells[1]->ScreenRect(), 110, 670, 100, 50);
    // The third cell starts the second row: one cell and one gap down, 720 - 50 - 10 - 50 = 610.
    ExpectRect(cells[2]->ScreenRect(), 0, 610, 100, 50);

    // A clone added now (as a list generator would) is placed by the end of the next tick.
    SceneObject* clone = world->Instantiate(cells[0]->gameObject(), &panel->transform());
    world->Tick();
    // The clone is the fifth child, so it opens a third row at 720 - 2 x 60 - 50 = 550. The
    // content is then 2 x 100 + 10 wide and 3 x 50 + 2 x 10 high.
    ExpectRect(clone->GetComponent<RectTransform>()->ScreenRect(), 0, 550, 100, 50);
    EXPECT_EQ(grid->contentSize(), Vector2(210, 170));

    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->Layout();
    // With three columns the fourth cell opens the second row. The fixed count holds even though
    // three columns need 320 units and the panel has 300.
    ExpectRect(cells[3]->ScreenRect(), 0, 610, 100, 50);
    grid->constraintCount = 0;  // nonsense from a scene: still one column, no division by zero
    grid->Layout();
    EXPECT_EQ(grid->columnCount(), 1);
}

// Frames in which nothing changed leave the children alone; each kind of change is still followed
// by the next frame's layout.
TEST_F(RectLayoutTest, PerFrameLayoutFollowsEveryChangeAfterQuietFrames) {
    RectTransform* panel = TopLeftPanel({300, 400});
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    Transform* p = &panel->transform();
    RectTransform* a = AddRect("A", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 30});
    RectTransform* b = AddRect("B", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 20});
    world->Tick(3);
    ExpectRect(b->ScreenRect(), 0, 720 - 34 - 20, 20, 20);

    struct Step {
        const char* what;
        std::function<void()> change;
        float bTop, bWidth;  // B's top edge below the panel's top, and its width
    };
    // Set by the step that adds the clone and used by the one that destroys it, so those two steps
    // must stay in this order.
    SceneObject* late = nullptr;
    // The steps build on each other and cannot be reordered. B's top starts at 30 + 4 = 34; A
    // growing to 50 makes it 54, spacing 10 makes it 60, and top padding 5 makes it 65. Moved to
    // the front, B has just the padding above it, 5.
    const Step steps[] = {
        {"a child's size",
         [&] {
             a->sizeDelta = {40, 50};
         },
         54, 20},
        {"a child moved by hand",
         [&] {
             b->anchoredPosition = {99, 99};
         },
         54, 20},
        {"a child's pivot",
         [&] {
             b->pivot = {0, 0};
         },
         54, 20},
        {"an earlier child hidden", [&] { a->gameObject().SetActive(false); }, 0, 20},
        {"shown again", [&] { a->gameObject().SetActive(true); }, 54, 20},
        {"the spacing", [&] { group->spacing = 10; }, 60, 20},
        {"the padding", [&] { group->padding.top = 5; }, 65, 20},
        {"children sized by the group", [&] { group->childControlWidth = true; }, 65, 300},
        {"the group's own size",
         [&] {
             panel->sizeDelta = {200, 400};
         },
         65, 200},
        {"a child moved before another", [&] { b->transform().SetSiblingIndex(0); }, 5, 200},
        {"a clone added in front",
         [&] {
             late = world->Instantiate(a->gameObject(), p);
             late->transform().SetSiblingIndex(0);
         },
         5 + 50 + 10, 200},
        {"the clone destroyed", [&] { world->Destroy(late); }, 5, 200},
        {"an object outside the group shown and hidden",
         [&] {
             SceneObject* other = world->CreateObject("Elsewhere");
             other->SetActive(false);
         },
         5, 200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        world->Tick();
        ExpectRect(b->ScreenRect(), 0, 720 - s.bTop - 20, s.bWidth, 20);
        world->Tick(2);  // and it stays there
        ExpectRect(b->ScreenRect(), 0, 720 - s.bTop - 20, s.bWidth, 20);
    }
    // Children that come and go at the end: each new last child is placed below B and A, also one made
    // right after the one before was destroyed (it may take the freed one's memory).
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SceneObject* last = world->Instantiate(b->gameObject(), p);
        // An offset the group has to overwrite: if the new child were mistaken for the one
        // destroyed before it, and so for unchanged, it would stay here.
        last->GetComponent<RectTransform>()->anchoredPosition = {7, 7};
        world->Tick();
        // Above it are the padding 5, B's 20, A's 50 and two gaps of 10, 95 in total. The width of
        // 200 comes from the group, which still controls it.
        ExpectRect(last->GetComponent<RectTransform>()->ScreenRect(), 0, 720 - (5 + 20 + 10 + 50 + 10) - 20,
                   200, 20);
        world->Destroy(last);
        world->Tick();
    }
}

TEST_F(RectLayoutTest, ScrollRectKeepsItsContentInsideTheScrollableRange) {
    RectTransform* view = TopLeftPanel({100, 200});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content =
        AddRect("Content", &view->transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 500});
    scroll->content = content;
    // The normalized position is 1 at the top and 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->ScrollBy({0, 120});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 120);
    scroll->ScrollBy({0, 1000});
    // The content can move by its height less the view's, 500 - 200 = 300, so 120 + 1000 stops
    // there.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->ScrollBy({50, 0});  // horizontal scrolling is off
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
}

}  // namespace
}  // namespace cab
