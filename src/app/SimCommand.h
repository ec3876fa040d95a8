#pragma once
// `cabinora sim`: many autopilot flights per level over worker processes, summed up per level.
//   cabinora sim --level N|all --runs K --seed S --skill X [--jobs J] [--json] [--content DIR]
// Each flight runs in a fresh process (`cabinora sim-flight ...`, the game's state is process-wide)
// with its own empty data folder, and prints its result as one JSON line.
namespace cab::app {

int RunSimCommand(int argc, char** argv);
int RunSimFlightCommand(int argc, char** argv);

}  // namespace cab::app
