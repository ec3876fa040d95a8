// What part of an image each fill method shows: the covered area and where it starts.
#include <gtest/gtest.h>

#include <cmath>

#include <cmath>
#include "frontend/ImageFill.h"

namespace cab::frontend {
namespace {

float Area(const std::vector<Vector2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

bool Covers(const std::vector<Vector2>& t, Vector2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto side = [&](Vector2 a, Vector2 b) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        float d1 = side(t[i], t[i + 1]), d2 = side(t[i + 1], t[i + 2]), d3 = side(t[i + 2], t[i]);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFill, AreaFollowsTheAmountForEveryMethod) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                         FillMethod::Radial180, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false})
                for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
                    auto t = FillTriangles(ImageType::Filled, m, origin, cw, amount);
                    // Radial fills sweep angles, not area: only the halves and the whole are exact.
                    bool exact = m == FillMethod::Horizontal || m == FillMethod::Vertical || amount == 0.5f;
                    if (exact)
                        EXPECT_NEAR(Area(t), amount, 1e-3f) << int(m) << " " << origin << " " << amount;
                    else
                        EXPECT_GT(Area(t), 0.0f);
                    EXPECT_LE(Area(t), 1.0f + 1e-4f);
                }
}

TEST(ImageFill, NothingAtZeroAndEverythingOtherwise) {
    EXPECT_TRUE(FillTriangles(ImageType::Filled, FillMethod::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(FillTriangles(ImageType::Filled, FillMethod::Horizontal, 0, true, std::nanf("")).empty());
    EXPECT_NEAR(Area(FillTriangles(ImageType::Filled, FillMethod::Radial360, 2, true, 1)), 1, 1e-4f);
    EXPECT_NEAR(Area(FillTriangles(ImageType::Simple, FillMethod::Radial360, 0, true, 0.1f)), 1, 1e-4f);
}

TEST(ImageFill, StartsAtTheOriginAndTurnsTheRightWay) {
    // Horizontal from the right edge: the right part shows.
    auto h = FillTriangles(ImageType::Filled, FillMethod::Horizontal, 1, true, 0.3f);
    EXPECT_TRUE(Covers(h, {0.9f, 0.5f}));
    EXPECT_FALSE(Covers(h, {0.1f, 0.5f}));
    // Radial 360 from the top, clockwise, a quarter: the upper right quarter (y up).
    auto r = FillTriangles(ImageType::Filled, FillMethod::Radial360, 2, true, 0.25f);
    EXPECT_TRUE(Covers(r, {0.7f, 0.9f}));
    EXPECT_FALSE(Covers(r, {0.3f, 0.9f}));
    // Counter-clockwise: the upper left quarter.
    r = FillTriangles(ImageType::Filled, FillMethod::Radial360, 2, false, 0.25f);
    EXPECT_TRUE(Covers(r, {0.3f, 0.9f}));
    EXPECT_FALSE(Covers(r, {0.7f, 0.9f}));
    // Radial 90 from the bottom-left corner, clockwise: starts along the left edge.
    auto q = FillTriangles(ImageType::Filled, FillMethod::Radial90, 0, true, 0.3f);
    EXPECT_TRUE(Covers(q, {0.05f, 0.9f}));
    EXPECT_FALSE(Covers(q, {0.9f, 0.05f}));
}

TEST(ImageFill, AspectIsKeptInsideTheRect) {
    Vector2 a, b;
    FitAspect(2.0f, 1.0f, a, b);  // wide picture in a square: bars above and below
    EXPECT_FLOAT_EQ(a.y, 0.25f);
    EXPECT_FLOAT_EQ(b.y, 0.75f);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
    FitAspect(0.5f, 1.0f, a, b);
    EXPECT_FLOAT_EQ(a.x, 0.25f);
    FitAspect(0.0f, 1.0f, a, b);  // no picture size: the whole rect
    EXPECT_EQ(a, Vector2(0));
    EXPECT_EQ(b, Vector2(1));
}

}  // namespace
}  // namespace cab::frontend
