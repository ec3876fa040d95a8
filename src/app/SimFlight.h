#pragma once
// One headless flight of the GamePlay scene played by the Autopilot, and what came of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "platform/core/Json.h"

namespace cab::app {

class GameHost;

struct FlightSpec {
    // The tutorial flight instead of a level: it is done when it has handed over to the first flight.
    static constexpr int kTutorial = -1;
    int level = 0;
    std::uint64_t seed = 1;
    AutopilotSkill skill;
    std::string contentDir;        // empty: the default content folder
    double maxGameSeconds = 1200;  // a flight that never ends is cut off (and reported so)
    // Runs on the flight's host before the flight is loaded: what a player does between flights
    // (the menus of a campaign). The level is read after it, from `level`.
    std::function<void(GameHost&)> beforeFlight;
    bool record = false;  // write the flight's replay file into the data folder
    // Items the player holds before the flight beyond a new game's (bought or crafted on earlier
    // flights): kept as the player's in the data folder before anything starts.
    std::vector<int> heldItems;
};

struct FlightResult {
    bool completed = false;
    bool failed = false;
    bool timedOut = false;
    int stars = 0;
    int served = 0;
    int expired = 0;
    int coins = 0;       // balance change over the flight
    int experience = 0;  // points gained, level-ups included
    float panic = 0;     // the panic bar at the end
    long ticks = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::string error;       // set when the flight could not run
    std::string replayFile;  // with FlightSpec::record

    Json ToJson() const;
    static FlightResult FromJson(const Json& j);
};

// Runs in this process: the data folder must already point where this flight may write.
// `onTick`, when set, sees the host after every tick (invariant checks).
FlightResult RunFlight(const FlightSpec& plan, const std::function<void(GameHost&)>& onTick = {});

}  // namespace cab::app
