// Where an out-of-view world-space canvas is marked at the screen's edge.
#include "frontend/EdgeMarkers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cab::testing {
namespace {

constexpr float kTanHalf = 0.57735f;  // 60 degrees of vertical view
const Vector2 kView(1280, 720);
constexpr float kAspect = 1280.0f / 720.0f;

struct Case {
    const char* what;
    Vector3 local;  // camera space: +x right, +y up, +z ahead
    bool marked;
    Vector2 at;  // when marked
};

TEST(EdgeMarkerPlace, OutOfViewPointsAreMarkedOnTheEdgeTowardsThem) {
    const float inset = 20, top = 120, bottom = 560;
    const Case cases[] = {
        {"ahead, in view", {0.5f, 0.2f, 4}, false, {}},
        {"at the view's right edge, inside", {4 * kTanHalf * kAspect * 0.99f, 0, 4}, false, {}},
        {"beside, to the right", {3, 0, 0.5f}, true, {1260, 360}},
        {"behind, to the left", {-2, 0, -3}, true, {20, 360}},
        {"behind, to the left and below", {-2, -1.5f, -3}, true, {20, 360}},
        {"right behind", {0, 0, -3}, true, {640, 560}},
        {"high above, ahead", {0, 10, 1}, true, {640, 120}},
    };
    for (const Case& c : cases) {
        Vector2 at(-1, -1);
        const bool marked =
            frontend::EdgeMarkerPlace(c.local, kTanHalf, kAspect, kView, inset, top, bottom, at);
        EXPECT_EQ(marked, c.marked) << c.what;
        if (!c.marked || !marked) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.what;
    }
}

TEST(EdgeMarkerPlace, AMarkerStaysOnTheScreenInItsBandWhateverTheDirection) {
    for (int deg = 0; deg < 360; deg += 15) {
        const float a = float(deg) * 3.14159265f / 180;
        Vector2 at;
        ASSERT_TRUE(frontend::EdgeMarkerPlace({std::cos(a) * 5, std::sin(a) * 5, -1}, kTanHalf, kAspect,
                                              kView, 30, 100, 600, at))
            << deg;
        EXPECT_GE(at.x, 30 - 0.01f) << deg;
        EXPECT_LE(at.x, kView.x - 30 + 0.01f) << deg;
        EXPECT_GE(at.y, 100 - 0.01f) << deg;
        EXPECT_LE(at.y, 600 + 0.01f) << deg;
    }
}

// A marker keeps off the HUD's panels: moved along its edge to the nearest clear place, within the
// band on a side; left where it is when it is clear, or when the edge has no clear place.
TEST(EdgeMarkerClear, AMarkerMovesAlongItsEdgeOffTheHud) {
    const float reach = 25, top = 120, bottom = 560;
    const frontend::GuiBox showControls{{12, 575 - 40}, {144, 603 - 40}};  // at the left, low
    const frontend::GuiBox serve{{1094, 480}, {1264, 560}};                // at the right, low
    const frontend::GuiBox galley{{260, 610}, {1020, 712}};                // along the bottom
    const frontend::GuiBox wholeSide{{0, 0}, {60, 720}};
    struct Clearing {
        const char* what;
        Vector2 at;
        std::vector<frontend::GuiBox> panels;
        Vector2 expected;
    } cases[] = {
        {"clear already", {25, 300}, {showControls, serve}, {25, 300}},
        {"over the controls button: up, above it", {25, 540}, {showControls}, {25, 535 - reach - 4}},
        {"over the serve button at the right: up", {1255, 530}, {serve}, {1255, 452}},
        {"right behind, over the galley: along the bottom", {640, 650}, {galley}, {232, 650}},
        {"a whole side covered: stays", {25, 300}, {wholeSide}, {25, 300}},
    };
    for (const auto& c : cases) {
        const Vector2 at = frontend::EdgeMarkerClear(c.at, reach, kView, top, bottom, c.panels);
        EXPECT_NEAR(at.x, c.expected.x, 4.01f) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 4.01f) << c.what;
        const frontend::GuiBox box{at - Vector2(reach), at + Vector2(reach)};
        if (c.expected != c.at) {
            for (const auto& p : c.panels) EXPECT_FALSE(box.Overlaps(p)) << c.what;
        }
        if (std::min(at.x, kView.x - at.x) <= std::min(at.y, kView.y - at.y)) {
            EXPECT_GE(at.y, top) << c.what;
            EXPECT_LE(at.y, bottom) << c.what;
        }
    }
}

}  // namespace
}  // namespace cab::testing
