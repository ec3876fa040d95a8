// The fixed tick under any display rate.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/FixedStep.h"

namespace cab::frontend {
namespace {

TEST(FixedStep, PaysWholeTicksWhateverTheFrameRate) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
        FixedStep s;
        long ticks = 0;
        for (int f = 0; f < int(hz * 10); ++f) ticks += s.Advance(1.0 / hz);
        // Ten seconds at the default step make 600 ticks. The slack of one covers rounding and the
        // cut frame count: 59.94 Hz runs 599 frames, about 599.6 ticks.
        EXPECT_NEAR(ticks, 600, 1) << hz << " Hz";
    }
}

TEST(FixedStep, AStallIsDroppedNotRaced) {
    FixedStep s(1.0 / 60, 5);
    EXPECT_EQ(s.Advance(3.0), 5);
    // The other 175 ticks of the stall must not carry over.
    EXPECT_EQ(s.Advance(1.0 / 60 + 1e-9), 1);
    EXPECT_EQ(s.Advance(-1), 0);
    EXPECT_EQ(s.Advance(std::nan("")), 0);
}

}  // namespace
}  // namespace cab::frontend
