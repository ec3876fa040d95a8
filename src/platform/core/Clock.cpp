/*
 * Keeps the process-wide clock in a function-local static, built as a SystemClock on first use and
 * again on Set(nullptr), so Get has a clock to dereference.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace cab {

namespace {
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::Get() {
    return *Installed();
}

void Clock::Set(std::shared_ptr<Clock> clock) {
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace cab
