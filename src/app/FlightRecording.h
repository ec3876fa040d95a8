#pragma once
// A flight's replay file: what the flight started from and the player's inputs tick by tick, with
// the scene's state hash at safe points, in JSON Lines (one object a line, appended as the flight
// goes, so a killed process leaves everything up to its last line):
//
//   {"replay": 1, "build": ID, "scene": "GamePlay", "level": N, "recorded": UTC, "start": START}
//   {"t": T, "in": [ACTION, ...]}      inputs given before tick T+1 (T ticks of the flight done)
//   {"t": T, "hash": H}                the state hash after T ticks (StateHash.h); a safe point
//   {"t": T, "end": "completed" | "failed" | "left"}
//
// START holds what the flight's outcome depends on besides the inputs: the random stream's
// position, the game clock, the game state's static fields, every saved setting and the inventory
// file. ACTION is one InputRecord form ({"axis", "v"}, {"key", "down"}, {"click": path}, ...).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace cab::app {

class GameHost;

struct FlightRecording {
    Json header;
    std::map<long, std::vector<Json>> inputs;  // by T
    std::map<long, std::string> hashes;        // by T
    std::string end;                           // empty: the flight never ended (a crash, a kill)
    long lastSafeTick = 0;                     // the last T with a hash
    long long safeEnd = 0;                     // bytes of the file up to the end of that line

    // Throws std::runtime_error naming the file and the line when it cannot be read; a torn last
    // line (a process killed while writing it) is ignored.
    static FlightRecording Read(const std::filesystem::path& file);
};

// What the next scene starts from, as START above.
Json CaptureStart();
// Puts the game back to START: the data folder must already be where the flight may write.
void RestoreStart(const Json& start);

// Acts one recorded ACTION out on the running game, as the player did. Returns an error text
// (empty when done).
std::string ApplyAction(GameHost& host, const Json& action);

// The folder of the replay files in the data folder.
std::filesystem::path FlightsFolder();

}  // namespace cab::app
