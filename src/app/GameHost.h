#pragma once
// The running game without its window: registers every type, owns the World and the scene manager
// and steps the fixed 60 Hz loop. The headless runner, the end-to-end tests and the window all
// start the game through it.
//
// Headless runs install a ManualClock: the wall clock then moves 1/60 s with every tick (before
// the tick runs) and by AdvanceClock, never by itself, so real-time pacing is reproducible; each
// tick also waits until the services' threads have delivered what was due.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace cab::app {

// Game libraries' type registration (each game folder's Register...Types). Registration is
// idempotent; every registrar runs when a GameHost starts.
using TypeRegistrar = std::function<void()>;
void AddTypeRegistrar(TypeRegistrar registrar);
// The engine's types, the game's (GameTypes.cpp) and every added registrar.
void RegisterAllTypes();
// The game's own folders; defined in GameTypes.cpp.
void RegisterGameTypes();

// $CABINORA_CONTENT_DIR, else the source tree's content/.
std::filesystem::path DefaultContentDir();

struct HostOptions {
    std::filesystem::path contentDir;  // empty: DefaultContentDir()
    bool manualClock = false;
    // Record every flight into a replay file in the data folder (FlightRecorder.h).
    bool recordFlights = false;
};

class FlightRecorder;

class GameHost {
public:
    // Throws SceneLoadError when the build list is missing or wrong.
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // One frame: the manual clock steps 1/60 s (and the services deliver what is due), the world
    // ticks, background loads advance.
    void Tick();
    // By name or build index ("" is build index 0). False with `error` set when refused.
    bool LoadScene(std::string_view nameOrIndex, std::string* error);

    // Null unless flights are recorded.
    FlightRecorder* recorder() const { return recorder_.get(); }

    // Null unless the host runs on a manual clock.
    ManualClock* manualClock() const { return clock_.get(); }

private:
    std::filesystem::path contentDir_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<FlightRecorder> recorder_;
};

}  // namespace cab::app
