#pragma once
// Game time. The loop is a fixed 60 Hz tick: one tick is one frame for game code, whatever the
// display rate, so outcomes never depend on the machine and a headless run is deterministic.
namespace cab {

struct Time {
    static constexpr float kTickSeconds = 1.0f / 60.0f;

    static inline float timeScale = 1.0f;          // 0 stops game time, delayed calls and routines
    static inline float deltaTime = 0.0f;          // kTickSeconds * timeScale, for the current tick
    static inline float unscaledDeltaTime = 0.0f;  // kTickSeconds
    static inline float fixedDeltaTime = kTickSeconds;
    static inline double time = 0.0;          // scaled seconds since the world started
    static inline double unscaledTime = 0.0;  // unscaled seconds since the world started
    static inline long frameCount = 0;        // ticks since the world started
    // Scaled game time counted in ticks; `time` is this over 60, so 60 ticks at scale 1 are exactly
    // one second however long the run, where summing 1/60 s would drift off the tick boundaries.
    static inline double scaledTicks = 0.0;

    static void Reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = 0.0;
        frameCount = 0;
        scaledTicks = 0.0;
    }
};

}  // namespace cab
