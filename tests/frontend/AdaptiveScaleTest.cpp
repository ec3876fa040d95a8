#include "frontend/AdaptiveScale.h"

#include <gtest/gtest.h>

namespace cab::frontend {
namespace {

// Feeds `windows` decision windows of frames that take `ms` each; returns the scale after them.
float Feed(AdaptiveScale& a, double ms, int windows = 1, int window = 10) {
    float s = a.scale();
    for (int i = 0; i < windows * window; ++i) s = a.Record(ms);
    return s;
}

TEST(AdaptiveScaleTest, DropsToHalfOnlyAfterAWholeWindowOfSlowFrames) {
    AdaptiveScale a(15.0, 10);
    EXPECT_EQ(Feed(a, 14.0, 3), 1.0f);  // within the budget
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a.Record(40.0), 1.0f) << "decided before the window ended";
    EXPECT_EQ(a.Record(40.0), AdaptiveScale::kReduced);
    // A broken clock counts as nothing rather than as a slow frame.
    AdaptiveScale b(15.0, 10);
    EXPECT_EQ(Feed(b, -1.0, 2), 1.0f);
}

TEST(AdaptiveScaleTest, ClimbsBackOnlyWhenFullSizeIsPredictedToFitWithRoom) {
    struct Case {
        double full, half, later;  // frames at full size, at half right after the drop, later on
        float expected;
    };
    const Case cases[] = {
        {20.0, 12.0, 12.0, AdaptiveScale::kReduced},  // full would still take 20
        {20.0, 12.0, 3.0, 1.0f},                      // the scene got lighter: 3 + 8 fits in 12
        {20.0, 11.0, 3.5, AdaptiveScale::kReduced},   // 3.5 + 9 = 12.5: over 80 % of the budget
    };
    for (const auto& c : cases) {
        AdaptiveScale a(15.0, 10);
        Feed(a, c.full);
        ASSERT_EQ(a.scale(), AdaptiveScale::kReduced);
        Feed(a, c.half);
        EXPECT_EQ(Feed(a, c.later, 2), c.expected) << c.full << " / " << c.half << " / " << c.later;
    }
}

TEST(AdaptiveScaleTest, AClimbThatFailsAtOnceWaitsLongerBeforeTheNextTry) {
    AdaptiveScale a(15.0, 10);
    Feed(a, 20.0);  // down; the drop saves nothing measurable
    Feed(a, 20.0);
    // The frames at half turn light, so it climbs, and full size is slow again: down at once.
    EXPECT_EQ(Feed(a, 2.0), 1.0f);
    EXPECT_EQ(Feed(a, 20.0), AdaptiveScale::kReduced);
    // Now it holds at half for two windows however light the frames are, then tries again.
    EXPECT_EQ(Feed(a, 18.0), AdaptiveScale::kReduced);  // this drop saved 2
    EXPECT_EQ(Feed(a, 2.0), AdaptiveScale::kReduced);
    EXPECT_EQ(Feed(a, 2.0), 1.0f);
    EXPECT_EQ(Feed(a, 20.0), AdaptiveScale::kReduced);  // failed again: four windows this time
    Feed(a, 18.0);
    EXPECT_EQ(Feed(a, 2.0, 3), AdaptiveScale::kReduced);
    EXPECT_EQ(Feed(a, 2.0), 1.0f);
    // Full size that holds for a whole window after the climb ends the waiting.
    Feed(a, 10.0, 2);
    EXPECT_EQ(Feed(a, 20.0), AdaptiveScale::kReduced);
    Feed(a, 18.0);
    EXPECT_EQ(Feed(a, 2.0), 1.0f);
}

}  // namespace
}  // namespace cab::frontend
