#pragma once
// Records every flight ("GamePlay") into a replay file in the data folder (FlightRecording.h):
// the start when the scene is built, the player's inputs between ticks, and the state hash at
// safe points: every second of the flight, after every tick that saved progress (so a resume never
// falls behind what is saved), and when the game is paused. The file is flushed at each safe point,
// so a crash or a kill leaves it readable up to the last one. The newest files are kept
// (kKeepFlights), older ones removed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace cab {
struct Scene;
}

namespace cab::app {

class GameHost;

class FlightRecorder {
public:
    static constexpr int kKeepFlights = 10;
    static constexpr long kHashEvery = 60;  // ticks

    explicit FlightRecorder(GameHost& host);
    ~FlightRecorder();
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;

    // The host's scene hooks.
    void BeforeBuild(const Scene& scene);
    void SceneLoaded(const Scene& scene);
    // Around each tick of the host.
    void BeforeTick();
    void AfterTick();

    bool recording() const { return file_ != nullptr; }
    const std::filesystem::path& file() const { return path_; }
    long ticks() const { return ticks_; }
    // Ends the current recording (if any) with `how`.
    void End(const std::string& how);
    // Recording continues in an existing file (a resumed flight), from T = `ticks`.
    void Continue(const std::filesystem::path& file, long ticks);

private:
    void Begin(const Scene& scene);
    void Write(const Json& line, bool flush);
    void SafePoint(bool sync);
    void Prune();

    GameHost& host_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    Json pendingStart_;
    std::string pendingScene_;
    std::vector<Json> inputs_;
    long ticks_ = 0;
    std::uint64_t writes_ = 0;
    bool paused_ = false;
    bool begunInTick_ = false;  // the scene was built at the end of a tick, which is not the flight's
};

}  // namespace cab::app
