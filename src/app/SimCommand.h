#pragma once
// `cabinora sim`: many autopilot flights per level over worker processes, summed up per level.
//   cabinora sim --level N|all --runs K --seed S --skill X [--jobs J] [--json] [--content DIR]
// Each flight runs in a fresh process (`cabinora sim-flight ...`, the game's state is process-wide)
// with its own data folder, and prints its result as one JSON line. The folder holds what a player
// has on arriving at that flight: every item that flight and the ones before it order is the
// player's (bought or crafted before); the rest is a new game's.
// With --campaign the flights are one player's, in order, in one data folder (SimCampaign.h).
#include <filesystem>
#include <string>
#include <vector>

namespace cab::app {

int RunSimCommand(int argc, char** argv);

// The levels of the GamePlay scene and what their passengers order.
struct LevelMenus {
    std::vector<std::vector<int>> ordered;  // per level index: the item IDs ordered, ascending
    std::vector<int> orders;                // per level index: how many orders its passengers have
    std::vector<int> startingItems;         // what a new game's galley serves, ascending

    int Count() const { return static_cast<int>(ordered.size()); }
    // The items a player holds on arriving at `level` that a new game lacks: what that level and
    // every one before it order.
    std::vector<int> HeldOnArrival(int level) const;
};
// Read from a scratch load of the scene in `scratch`.
LevelMenus ReadLevelMenus(const std::string& content, const std::filesystem::path& scratch);
int RunSimFlightCommand(int argc, char** argv);

}  // namespace cab::app
