#pragma once
// The program `cabinora`:
//   cabinora [--headless] [--content DIR] [--data-dir DIR] [--seed N] [--scene NAME|INDEX]
//            [--script FILE] [--quiet-events] [--screenshot FILE.png --ticks N]
// Headless (or in a build without the front end) it runs the automation protocol on standard input
// or the script (HeadlessRunner.h). Otherwise the front end's cab::frontend::RunWindow runs the
// window, from the window's library loaded then (WindowLibrary.h); a build with the front end
// (CABINORA_HAS_FRONTEND) builds that library.
#include <cstdint>
#include <string>

namespace cab::app {

class GameHost;
class AutomationServer;

struct ProgramOptions {
    bool headless = false;
    std::string contentDir;  // empty: the default content folder
    std::string dataDir;     // empty: the default data folder
    bool hasSeed = false;
    std::uint64_t seed = 0;
    std::string scene;   // name or build index; empty: build index 0
    std::string script;  // empty: standard input
    bool quietEvents = false;
    bool verbose = false;
    std::string logLevel;  // empty: $CABINORA_LOG_LEVEL, else warnings
    // Window only: run the script (if any), then `ticks` ticks, write one frame to `screenshot`, exit.
    std::string screenshot;
    long ticks = 0;
};

// Parses the command line and runs the game; returns the exit code (2 when it cannot start).
int RunProgram(int argc, char** argv);

}  // namespace cab::app

namespace cab::frontend {
// The window's main loop: draws `host`'s scene, feeds input, ticks at 60 Hz, and may serve
// automation requests through `server`. Returns the exit code.
int RunWindow(app::GameHost& host, app::AutomationServer& server, const app::ProgramOptions& options);
// Empty when a window can be opened; else why not (no display named, or it cannot be reached).
std::string NoDisplayReason();
}  // namespace cab::frontend
