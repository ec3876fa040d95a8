#pragma once
// Plays a recorded flight back (FlightRecording.h): the start put back, the scene loaded, then the
// recorded inputs before each tick, the state hash checked at every safe point the recording has.
// `cabinora replay FILE` runs it headless in a scratch data folder; a resumed flight runs it in
// the live game up to the last safe point.
#include <functional>
#include <string>

#include "app/FlightRecording.h"

namespace cab::app {

class GameHost;

struct ReplayOutcome {
    long ticks = 0;                  // ticks played
    int hashesMatched = 0;           // safe points whose state matched
    long differsAt = -1;             // the first tick whose state differs, or -1
    std::string recorded, replayed;  // the two hashes there
    std::string error;               // set when the replay could not run at all
    bool ok() const { return error.empty() && differsAt < 0; }
};

class FlightReplay {
public:
    // Empty when `recording` was made by this build and content; else the reason it cannot be
    // played here, for the player.
    static std::string BuildProblem(const FlightRecording& recording, const GameHost& host);
    // Puts the recorded start back and loads the flight's scene into `host`. The data folder must
    // already be one the replay may write (its saved settings are replaced). Empty, or an error.
    static std::string Start(GameHost& host, const FlightRecording& recording);
    // Plays ticks from `fromTick` (the ticks done so far) until `untilTick` ticks are done (< 0: to
    // the end of the recording), checking each recorded hash on the way; stops at the first
    // difference.
    static ReplayOutcome Play(GameHost& host, const FlightRecording& recording, long untilTick = -1,
                              long fromTick = 0);
};

// `cabinora replay FILE ...`; returns the exit code: 0 every hash matched, 1 a difference,
// 2 a file that cannot be read, 3 a recording of another build.
int RunReplayCommand(int argc, char** argv);

}  // namespace cab::app
