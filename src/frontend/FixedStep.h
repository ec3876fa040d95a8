#pragma once
// The fixed 60 Hz game clock under a display of any rate: real time accumulates and is paid out
// in whole ticks; a stall (a breakpoint, a dragged window) pays out at most maxTicksPerFrame and
// drops the rest, so the game slows down instead of racing to catch up.
#include <algorithm>

#include "platform/core/Time.h"

namespace cab::frontend {

class FixedStep {
public:
    explicit FixedStep(double tickSeconds = Time::kTickSeconds, int maxTicksPerFrame = 5)
        : tick_(tickSeconds), maxTicks_(maxTicksPerFrame) {}

    // Adds `elapsed` real seconds; returns how many ticks to run now.
    int Advance(double elapsed) {
        if (!(elapsed > 0)) elapsed = 0;
        acc_ += elapsed;
        int n = static_cast<int>(acc_ / tick_);
        if (n > maxTicks_) {
            n = maxTicks_;
            acc_ = 0;
        } else {
            acc_ -= n * tick_;
        }
        return n;
    }
    // How far into the next tick the display is (0..1).
    double Fraction() const { return std::clamp(acc_ / tick_, 0.0, 1.0); }
    void Reset() { acc_ = 0; }

private:
    double tick_;
    int maxTicks_;
    double acc_ = 0;
};

}  // namespace cab::frontend
