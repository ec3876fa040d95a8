/*
 * Replays a recording against a live host and compares state hashes, and wraps this in a headless
 * command. The order is fixed: check the build, restore the start, load the scene, then play
 * ticks. Play keeps no state of its own between calls; it relies on the host standing at exactly
 * the tick it is told to start from. The command adds a temporary data folder around all this and
 * turns the outcome into an exit code.
 */
#include "app/FlightReplay.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/BuildId.h"
#include "app/GameHost.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/StateHash.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "state/ConstantClass.h"

namespace cab::app {

namespace fs = std::filesystem;

// Identifiers must match exactly. The local one is computed from the host's content folder, so the
// host has to exist before this can be asked.
std::string FlightReplay::BuildProblem(const FlightRecording& r, const GameHost& host) {
    std::string recorded = r.header.value("build", std::string());
    std::string here = BuildId(host.contentDir());
    if (recorded == here) return "";
    return "it was recorded by another build of the game (recorded by " + recorded + ", this is " + here +
           "): the same inputs would not play the same flight here. Play it with the build and content "
           "that recorded it";
}

// The reset comes first, so a static field the recording does not name starts from its initial
// value; after the restore it would wipe the recorded ones. The scene is loaded last because it is
// built from the restored state.
std::string FlightReplay::Start(GameHost& host, const FlightRecording& r) {
    try {
        ConstantClass::ResetToInitial();
        RestoreStart(r.header.at("start"));
    } catch (const std::exception& e) {
        return std::string("its start cannot be restored: ") + e.what();
    }
    std::string error;
    if (!host.LoadScene(r.header.value("scene", std::string("GamePlay")), &error)) return error;
    return "";
}

ReplayOutcome FlightReplay::Play(GameHost& host, const FlightRecording& r, long untilTick, long fromTick) {
    ReplayOutcome out;
    long last = 0;
    // Inputs at T act before tick T+1, so that tick must still be played. With last inputs at 130
    // and last hash at 120 the end is 131; an untilTick of 120 lowers it to 120. untilTick can
    // only shorten the run.
    if (!r.inputs.empty()) last = std::max(last, r.inputs.rbegin()->first + 1);
    if (!r.hashes.empty()) last = std::max(last, r.hashes.rbegin()->first);
    if (untilTick >= 0) last = std::min(last, untilTick);
    // Returns true for a tick without a recorded hash, so only a real mismatch stops the replay.
    auto check = [&](long t) {
        auto h = r.hashes.find(t);
        if (h == r.hashes.end()) return true;
        std::string now = StateHash::Hex(StateHash::Of(host.world()));
        if (now == h->second) {
            ++out.hashesMatched;
            return true;
        }
        out.differsAt = t;
        // When the variable names an existing folder, the differing state is also written there as
        // text, for example play-3-120.txt for level number 3 at tick 120.
        if (const char* dump = std::getenv("CABINORA_STATE_DUMP"))
            std::ofstream(std::string(dump) + "/play-" + std::to_string(ConstantClass::LevelNumber) + "-" +
                          std::to_string(t) + ".txt")
                << StateHash::Text(host.world());
        out.recorded = h->second;
        out.replayed = now;
        return false;
    };
    out.ticks = fromTick;
    // A hash at T describes the state before the inputs of T, so the starting tick is checked
    // before any input is applied.
    if (!check(fromTick)) return out;
    for (long t = fromTick; t < last; ++t) {
        if (auto in = r.inputs.find(t); in != r.inputs.end())
            for (const Json& a : in->second)
                if (std::string e = ApplyAction(host, a); !e.empty()) {
                    out.error = "tick " + std::to_string(t) + ": " + e;
                    return out;
                }
        host.Tick();
        // Set after the tick has run; if an input fails, ticks still holds the number completed
        // before it.
        out.ticks = t + 1;
        if (!check(t + 1)) return out;
    }
    return out;
}

namespace {

// A data folder of its own for the replay, removed afterwards: the player's progress stays as it is.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string templ = (fs::temp_directory_path() / "cabinora-replay-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder. On failure path stays
        // empty, which the caller tests and the destructor skips.
        if (mkdtemp(templ.data())) path = templ;
    }
    ~ScratchFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

int RunReplayCommand(int argc, char** argv) {
    std::string file, contentDir;
    CLI::App cli{"Plays a recorded flight back headless and checks its state hash at every safe point",
                 "replay"};
    cli.add_option("file", file, "The replay file (the data folder's flights/*.replay)")->required();
    cli.add_option("--content", contentDir, "Content folder (default: the game's)")
        ->check(CLI::ExistingDirectory);
    try {
        // Shifted by one so that the word "replay" takes the place of the program name: for
        // "cabinora replay FILE" the parser gets two arguments and reads FILE as the option.
        cli.parse(argc - 1, argv + 1);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    FlightRecording rec;
    try {
        rec = FlightRecording::Read(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinora replay: %s\n", e.what());
        return 2;
    }
    // The game's own log would bury the verdict; a replay says only what came of it.
    Debug::SetConsoleEnabled(false);
    // Declared outside the try block, so the folder outlives the host that writes into it and is
    // removed only on return.
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "cabinora replay: cannot make a scratch data folder\n");
        return 2;
    }
    // Must precede the host and the restore, which deletes all saved settings: those have to be
    // the scratch folder's, not the player's.
    DataFolder::SetOverride(scratch.path);
    int code = 0;
    try {
        HostOptions ho;
        ho.contentDir = contentDir;
        // On the manual clock each tick waits for the services (up to the host's limit), so their
        // results arrive on the same ticks however fast the machine runs.
        ho.manualClock = true;
        GameHost host(ho);
        if (std::string why = FlightReplay::BuildProblem(rec, host); !why.empty()) {
            std::fprintf(stderr, "cabinora replay: %s cannot be replayed: %s.\n", file.c_str(), why.c_str());
            code = 3;
        } else if (std::string e = FlightReplay::Start(host, rec); !e.empty()) {
            std::fprintf(stderr, "cabinora replay: %s: %s\n", file.c_str(), e.c_str());
            code = 2;
        } else {
            ReplayOutcome o = FlightReplay::Play(host, rec);
            // Levels are stored from 0 and printed from 1.
            const int level = rec.header.value("level", 0);
            if (!o.error.empty()) {
                std::fprintf(stderr, "cabinora replay: %s: %s\n", file.c_str(), o.error.c_str());
                code = 2;
            } else if (o.differsAt >= 0) {
                std::printf(
                    "%s: the flight parts from its recording at tick %ld (%.2f s into the flight): "
                    "recorded state %s, replayed %s (%d safe points matched before it)\n",
                    file.c_str(), o.differsAt, o.differsAt / 60.0, o.recorded.c_str(), o.replayed.c_str(),
                    o.hashesMatched);
                // A difference is a verdict, not a failure to run, so it goes to standard output
                // with its own code.
                code = 1;
            } else {
                std::printf("%s: level %d, %ld ticks (%.1f s), %d state hashes match%s\n", file.c_str(),
                            level + 1, o.ticks, o.ticks / 60.0, o.hashesMatched,
                            rec.end.empty() ? " (the recording stops where the flight was cut off)"
                                            : (", the flight " + rec.end).c_str());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinora replay: %s\n", e.what());
        code = 2;
    }
    DataFolder::SetOverride(std::nullopt);
    return code;
}

}  // namespace cab::app
