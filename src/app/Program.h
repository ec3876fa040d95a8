#pragma once
namespace cab::app {
// Parses the command line and runs the game (window, headless runner or a tool).
int RunProgram(int argc, char** argv);
}  // namespace cab::app
