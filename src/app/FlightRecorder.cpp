/*
 * Records a flight as a text file with one JSON value per line: a header with the build and start
 * state, the player's inputs by tick, state hashes at safe points, and an end line. BeforeBuild
 * captures the start state and SceneLoaded opens the file. From then on BeforeTick writes the
 * inputs gathered by the listener, and AfterTick counts the tick and decides on safe points and
 * the end. An open file_ is what marks a recording as running; with none, the tick hooks do
 * nothing.
 */
#include "app/FlightRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

#include "app/BuildId.h"
#include "app/FlightRecording.h"
#include "app/GameHost.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/StateHash.h"
#include "platform/input/InputRecord.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "state/ConstantClass.h"

namespace cab::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFlightScene = "GamePlay";

// The format's result must fit in 31 characters plus the terminator, as strftime leaves the buffer
// undefined when it does not.
std::string UtcStamp(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

FlightRecorder::FlightRecorder(GameHost& host) : host_(host) {
    InputRecord::SetListener([this](const Json& action) {
        if (file_) inputs_.push_back(action);
    });
}

FlightRecorder::~FlightRecorder() {
    // The listener captures this object, so it must be gone before the members are.
    InputRecord::SetListener(nullptr);
    if (file_) {
        SafePoint(true);
        std::fclose(file_);
    }
}

void FlightRecorder::BeforeBuild(const Scene& scene) {
    if (file_) End("left");
    pendingScene_.clear();
    if (scene.name != kFlightScene) return;
    pendingScene_ = scene.name;
    // Held until Begin writes the header, which therefore shows the state from before the scene
    // was built.
    pendingStart_ = CaptureStart();
}

void FlightRecorder::SceneLoaded(const Scene& scene) {
    if (pendingScene_.empty() || scene.name != pendingScene_) return;
    pendingScene_.clear();
    Begin(scene);
}

void FlightRecorder::Begin(const Scene& scene) {
    std::string error;
    try {
        fs::path dir = FlightsFolder();
        fs::create_directories(dir);
        std::string base =
            "flight-" + UtcStamp("%Y%m%d-%H%M%S") + "-level" + std::to_string(ConstantClass::LevelNumber);
        path_ = dir / (base + ".replay");
        // A second flight of the same level within one second gets "-2" before the extension, the
        // next "-3". The "x" mode below makes fopen fail rather than overwrite a file that appears
        // in between.
        for (int n = 2; fs::exists(path_); ++n) path_ = dir / (base + "-" + std::to_string(n) + ".replay");
        file_ = std::fopen(path_.c_str(), "wx");
        if (!file_) error = "cannot create " + path_.string();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!file_) {
        Debug::LogWarning("This flight is not recorded for replay: " + error);
        return;
    }
    ticks_ = 0;
    inputs_.clear();
    writes_ = SettingsStore::WriteCount();
    paused_ = Time::timeScale == 0.0f;
    // When the scene loads inside a running tick, AfterTick still fires for that tick; the flag
    // makes it skip that call, so counting starts with the first whole tick.
    begunInTick_ = host_.world().InTick();
    Write(Json{{"replay", 1},
               {"build", BuildId(host_.contentDir())},
               {"scene", scene.name},
               {"level", ConstantClass::LevelNumber},
               {"recorded", UtcStamp("%Y-%m-%dT%H:%M:%SZ")},
               {"start", std::move(pendingStart_)}},
          true);
    // The first safe point comes after the first tick: objects the scene's loading adds for the
    // whole run only become the run's (kept across loads) when they start.
    Prune();
}

void FlightRecorder::Continue(const fs::path& file, long ticks) {
    if (file_) End("left");
    file_ = std::fopen(file.c_str(), "a");
    if (!file_) {
        Debug::LogWarning("The resumed flight is not recorded further: cannot append to " + file.string());
        return;
    }
    path_ = file;
    ticks_ = ticks;
    inputs_.clear();
    writes_ = SettingsStore::WriteCount();
    paused_ = Time::timeScale == 0.0f;
}

void FlightRecorder::Write(const Json& line, bool flush) {
    if (!file_) return;
    // The replace handler turns invalid UTF-8 into a substitute character, where the default would
    // throw in mid-flight.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    // A failed write closes the file and clears file_, so callers must test file_ again before
    // using it.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        (flush && std::fflush(file_) != 0)) {
        Debug::LogWarning("The flight's replay file could not be written (" + path_.string() +
                          "); recording stops");
        std::fclose(file_);
        file_ = nullptr;
    }
}

void FlightRecorder::SafePoint(bool sync) {
    if (const char* dump = std::getenv("CABINORA_STATE_DUMP"))
        std::ofstream(std::string(dump) + "/rec-" + std::to_string(ConstantClass::LevelNumber) + "-" +
                      std::to_string(ticks_) + ".txt")
            << StateHash::Text(host_.world());
    Write(Json{{"t", ticks_}, {"hash", StateHash::Hex(StateHash::Of(host_.world()))}}, true);
    // The flush in Write only hands the data to the system; this waits until it is on the disk.
    if (sync && file_) fdatasync(fileno(file_));
}

void FlightRecorder::BeforeTick() {
    if (!file_ || inputs_.empty()) return;
    // Inputs carry the number of ticks finished so far: those applied after five counted ticks get
    // "t": 5. No flush is needed here, because the next safe point or end line brings one.
    Write(Json{{"t", ticks_}, {"in", std::move(inputs_)}}, false);
    inputs_.clear();
}

void FlightRecorder::AfterTick() {
    if (!file_) return;
    if (std::exchange(begunInTick_, false)) return;
    ++ticks_;
    const bool pausedNow = Time::timeScale == 0.0f;
    const bool justPaused = pausedNow && !paused_;
    paused_ = pausedNow;
    const std::uint64_t writes = SettingsStore::WriteCount();
    const bool saved = writes != writes_;
    writes_ = writes;
    // A settings write, the start of a pause or every kHashEvery-th tick makes a safe point, but
    // only the pause waits for the disk.
    if (saved || justPaused || ticks_ % kHashEvery == 0) SafePoint(justPaused);
    // The result panel is up: the flight is over, whatever the player does on it.
    if (pausedNow && (ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed))
        End(ConstantClass::isLevelCompleted ? "completed" : "failed");
}

void FlightRecorder::End(const std::string& how) {
    if (!file_) return;
    // Writes out inputs still waiting, so that they stand before the end line.
    BeforeTick();
    Write(Json{{"t", ticks_}, {"end", how}}, true);
    if (file_) {
        fdatasync(fileno(file_));
        std::fclose(file_);
    }
    file_ = nullptr;
}

void FlightRecorder::Prune() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(path_.parent_path(), ec))
        if (e.path().extension() == ".replay") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // names start with the time they were made
    // Deletes from the oldest on: with kKeepFlights + 2 files, indices 0 and 1 go. Adding on the
    // left avoids the unsigned wrap that size() - kKeepFlights would give with few files. The
    // current recording is spared even if a clock set back sorts it first.
    for (size_t i = 0; i + kKeepFlights < files.size(); ++i)
        if (files[i] != path_) fs::remove(files[i], ec);
}

}  // namespace cab::app
