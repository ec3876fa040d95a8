/*
 * Reads the platform clock and formats epoch seconds as UTC text.
 */
#include "services/DateTimeUtc.h"

#include <cmath>
#include <ctime>

#include "platform/core/Clock.h"

double DateTimeUtc::Now() {
    return cab::Clock::Get().Now();
}

std::string DateTimeUtc::Text(double seconds) {
    if (!std::isfinite(seconds)) return "unknown time";
    // Rounds down, so -0.5 gives 12/31/1969 23:59:59, where a plain cast would give the first
    // second of 1970.
    const auto whole = static_cast<std::time_t>(std::floor(seconds));
    std::tm utc{};
    if (!gmtime_r(&whole, &utc)) return "unknown time";
    char text[40];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &utc);
    return text;
}
