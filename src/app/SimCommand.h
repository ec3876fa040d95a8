#pragma once
// `cabinora sim`: many autopilot flights per level over worker processes, summed up per level.
//   cabinora sim --level N|all --runs K --seed S --skill X [--jobs J] [--json] [--content DIR]
// Each flight runs in a fresh process (`cabinora sim-flight ...`, the game's state is process-wide)
// with its own empty data folder, and prints its result as one JSON line.
// With --campaign the flights are one player's, in order, in one data folder (SimCampaign.h).
#include <filesystem>
#include <string>

namespace cab::app {

int RunSimCommand(int argc, char** argv);
// The number of levels the GamePlay scene holds, read from a scratch load in `scratch`.
int CountLevels(const std::string& content, const std::filesystem::path& scratch);
int RunSimFlightCommand(int argc, char** argv);

}  // namespace cab::app
