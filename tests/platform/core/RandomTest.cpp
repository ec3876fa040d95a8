/*
 * Checks the process-wide random stream for repeatability, bounds and spread. Tests seed the
 * generator first, so each outcome is fixed and a failure can be repeated. The integer range
 * leaves out its upper end, while the float range and Value may return both ends.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace cab {
namespace {

// Seeding here discards any earlier state, so the result depends on the arguments alone.
std::vector<int> Draws(std::uint64_t seed, int n, int lo, int hi) {
    Random::Seed(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(lo, hi));
    return out;
}

TEST(RandomTest, SameSeedSameStreamEverywhere) {
    EXPECT_EQ(Draws(42, 200, 0, 1000), Draws(42, 200, 0, 1000));
    EXPECT_NE(Draws(42, 200, 0, 1000), Draws(43, 200, 0, 1000));

    // Pinned values: the mapping is ours, not the standard library's, so these hold on every
    // platform. A change here changes every seeded game.
    Random::Seed(12345);
    // These draws share one stream, so their order is part of what is pinned: another draw in
    // between would shift the values after it.
    std::array<int, 6> ints{};
    for (int& v : ints) v = Random::Range(0, 100);
    float f = Random::Range(-1.0f, 1.0f);
    float v = Random::Value();
    EXPECT_EQ(ints, (std::array<int, 6>{46, 21, 85, 54, 96, 45}));
    EXPECT_EQ(f, -0.942674637f);
    EXPECT_EQ(v, 0.688924491f);
}

TEST(RandomTest, IntRangeBounds) {
    struct Case {
        int min, max;
        int expectLo, expectHi;  // inclusive bounds of what may come out
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {5, 5, 5, 5},  // empty range gives min
        {5, 3, 5, 5},  // reversed range gives min
        {-3, 3, -3, 2},
        {0, 6, 0, 5},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {INT_MAX, INT_MIN, INT_MAX, INT_MAX},
    };
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.expectLo);
            ASSERT_LE(v, c.expectHi);
            seen.insert(v);
        }
        // Widened before subtracting, because the span from INT_MIN to INT_MAX - 1 overflows int.
        // 2000 draws can cover a narrow range in full, but not that one.
        if (static_cast<long long>(c.expectHi) - c.expectLo < 100) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.expectHi - c.expectLo + 1))
                << "every value comes up";
        }
    }
}

TEST(RandomTest, IntRangeIsUniform) {
    // Chi-square over six faces; with a fixed seed this is a fixed outcome, not a flaky one.
    Random::Seed(2024);
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 6)];
    double chi = 0;
    // Each face is expected 10000 times; one that came up 10100 times would add 100 * 100 / 10000
    // = 1 to the sum.
    for (int c : counts) chi += std::pow(c - kDraws / 6.0, 2) / (kDraws / 6.0);
    EXPECT_LT(chi, 20.5) << "p < 0.001 for 5 degrees of freedom";
}

TEST(RandomTest, FloatRangeAndValueStayInclusive) {
    struct Case {
        float min, max;
    };
    // Covers equal ends, reversed ends, two nearly equal floats where rounding could step past an
    // end, and a very wide span.
    const Case cases[] = {{0.0f, 1.0f},   {1.0f, 1.0f},           {2.0f, -2.0f},
                          {-0.5f, 0.25f}, {1e-7f, 1.0000001e-7f}, {-1e30f, 1e30f}};
    Random::Seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.min, c.max);
            // A reversed float range still draws between its ends, unlike the integer one, which
            // returns min; hence min and max here.
            ASSERT_GE(v, std::min(c.min, c.max));
            ASSERT_LE(v, std::max(c.min, c.max));
        }
    }
    // An infinite or NaN upper end gives the lower one instead of spreading into the result.
    EXPECT_EQ(Random::Range(3.0f, INFINITY), 3.0f);
    EXPECT_EQ(Random::Range(3.0f, NAN), 3.0f);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 10000 uniform draws has a standard error of about 0.003, so 0.02 is a wide
    // margin.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace cab
