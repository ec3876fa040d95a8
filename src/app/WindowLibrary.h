#pragma once
// The window lives in a library of its own (cabinora-window.so, next to the program), loaded only
// when a window is opened: headless runs, the simulator and replays never load SDL, OpenGL or
// Dear ImGui. The library hands the program one table of entry points.
#include <string>

#include "app/Program.h"

namespace cab::app {

struct WindowEntry {
    // Moves on whenever the table or the types it passes change; a library built for another
    // version is refused by name rather than called.
    static constexpr int kVersion = 1;
    int version = kVersion;
    // frontend::RunWindow and frontend::NoDisplayReason (Program.h).
    int (*runWindow)(GameHost& host, AutomationServer& server, const ProgramOptions& options) = nullptr;
    std::string (*noDisplayReason)() = nullptr;
};

// The name of the function the library exports: extern "C" const WindowEntry* NAME().
inline constexpr const char* kWindowEntryName = "cabinora_window_entry";
inline constexpr const char* kWindowLibraryName = "cabinora-window.so";

// Loads the library from the program's own folder (once; later calls give the same table).
// nullptr with `error` saying what could not be loaded and why.
const WindowEntry* LoadWindowLibrary(std::string& error);

}  // namespace cab::app
