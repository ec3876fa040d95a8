#pragma once
// What a replay must be played by: the program's own build (the linker's build id, which changes
// with any change of the code) and the content it plays (a hash of every file of the content
// folder). Two runs with the same id play the same inputs into the same flight.
#include <filesystem>
#include <string>

namespace cab::app {

// "<program>-<content>", hexadecimal; the program part is "unknown" when the executable carries
// no build id.
std::string BuildId(const std::filesystem::path& contentDir);

}  // namespace cab::app
