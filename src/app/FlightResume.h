#pragma once
// A flight that a crash or a kill interrupted goes on from its last safe point. Its replay file
// (FlightRecording.h) holds everything up to there: the game plays it through in a scratch data
// folder (so nothing saved is written twice, and no saved value goes back), checks the state hash
// at the safe point, then carries on live with the player's own data folder and keeps recording
// into the same file.
#include <filesystem>
#include <optional>
#include <string>

namespace cab::app {

class GameHost;

// The newest recording in the data folder when it never ended, has at least one safe point after
// its start and was made by this build; none otherwise.
std::optional<std::filesystem::path> FindResumableFlight(const GameHost& host);
// Plays the recording up to its last safe point into `host` and goes on from there. Empty when the
// flight runs again, else why not (then the menu scene is loaded instead).
std::string ResumeFlight(GameHost& host, const std::filesystem::path& file);
// The player chose not to go on with it: it is never offered again.
void SetFlightAside(const std::filesystem::path& file);

}  // namespace cab::app
