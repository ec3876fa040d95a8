#include "frontend/AdaptiveScale.h"

#include <algorithm>

namespace cab::frontend {

namespace {
constexpr double kClimbRoom = 0.8;  // full size is tried again when predicted under 80 % of the budget
constexpr int kLongestHold = 32;    // windows (about 16 s at 60 frames a second)
}  // namespace

float AdaptiveScale::Record(double ms) {
    if (!(ms >= 0)) ms = 0;  // a clock that went wrong counts as nothing
    sum_ += ms;
    if (++count_ >= window_) {
        const double average = sum_ / count_;
        sum_ = 0;
        count_ = 0;
        Decide(average);
    }
    return scale_;
}

void AdaptiveScale::Decide(double average) {
    if (scale_ >= 1.0f) {
        if (average > budget_) {
            // Came straight back down: hold at half for longer before the next try.
            holdWindows_ = justRaised_ ? std::clamp(holdWindows_ * 2, 2, kLongestHold) : 0;
            fullAverage_ = average;
            saving_ = -1;
            heldWindows_ = 0;
            scale_ = kReduced;
        } else if (!justRaised_) {
            holdWindows_ = 0;  // full size held for a whole window after a climb
        }
        justRaised_ = false;
        return;
    }
    if (saving_ < 0) saving_ = std::max(0.0, fullAverage_ - average);
    if (++heldWindows_ <= holdWindows_) return;
    if (average + saving_ < budget_ * kClimbRoom) {
        scale_ = 1.0f;
        justRaised_ = true;
    }
}

}  // namespace cab::frontend
