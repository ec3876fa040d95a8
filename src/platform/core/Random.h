#pragma once
// The run's one random stream (64-bit Mersenne Twister). The mapping from raw bits to ranges is
// written out here rather than taken from <random>'s distributions, whose results differ between
// standard libraries: a seed gives the same game on every platform. Thread-safe.
#include <cstdint>

namespace cab {

class Random {
public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive] (either order); minInclusive when a bound is not finite.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Restarts the stream. Without a call the stream is seeded from the system at first use.
    static void Seed(std::uint64_t seed);

    // Where the stream stands: its seed (the system's, when none was given) and the raw draws
    // taken since. Setting a position puts the stream exactly there again (a replay, a resume).
    struct Position {
        std::uint64_t seed = 0;
        std::uint64_t draws = 0;
        bool operator==(const Position&) const = default;
    };
    static Position GetPosition();
    static void SetPosition(Position position);
};

}  // namespace cab
