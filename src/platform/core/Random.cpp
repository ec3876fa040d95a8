#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace cab {

namespace {

struct Stream {
    std::mutex mutex;
    std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    std::uint64_t draws = 0;
    std::mt19937_64 engine{seed};
};

Stream& TheStream() {
    static Stream* stream = new Stream;  // never destroyed: worker threads may draw during exit
    return *stream;
}

std::uint64_t NextBits() {
    auto& s = TheStream();
    std::lock_guard lock(s.mutex);
    ++s.draws;
    return s.engine();
}

// Uniform in [0, span) for span >= 1: draws that fall in the incomplete last block of 2^64 are
// redrawn, so no value is favoured.
std::uint64_t Below(std::uint64_t span) {
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;  // last accepted draw
    std::uint64_t x;
    do x = NextBits();
    while (x > limit);
    return x % span;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    // 2^24 evenly spaced steps, 0 and 1 included; IEEE rounding makes the result the same everywhere.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(NextBits() >> 40) / static_cast<double>(kSteps));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) return minInclusive;
    double t = Value();
    double v = static_cast<double>(minInclusive) + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding to float must not step outside the bounds.
    return std::clamp(static_cast<float>(v), std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

void Random::Seed(std::uint64_t seed) {
    auto& s = TheStream();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
    s.seed = seed;
    s.draws = 0;
}

Random::Position Random::GetPosition() {
    auto& s = TheStream();
    std::lock_guard lock(s.mutex);
    return {s.seed, s.draws};
}

void Random::SetPosition(Position p) {
    auto& s = TheStream();
    std::lock_guard lock(s.mutex);
    s.engine.seed(p.seed);
    s.engine.discard(p.draws);
    s.seed = p.seed;
    s.draws = p.draws;
}

}  // namespace cab
