#pragma once
// The game's persistent data folder and the file operations the game needs in it.
// Folder: $CABINORA_DATA_DIR, else $XDG_DATA_HOME/cabinora, else ~/.local/share/cabinora.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cab {

class DataFolder {
public:
    // The folder, created on first use. SetOverride (from --data-dir) wins over the environment.
    static std::filesystem::path Path();
    static void SetOverride(std::optional<std::filesystem::path> dir);
    // Changes whenever the folder may have moved (SetOverride, or Path() finding a new folder), so
    // holders of open files in it (settings store, run log) know to reopen them. Cheap to poll.
    static std::uint64_t Generation();
    // A path inside the folder; a leading '/' in `relative` is allowed ("/EventLog.txt").
    // Names that would leave the folder (absolute after the slash, "..") are refused with
    // std::invalid_argument.
    static std::filesystem::path Resolve(std::string_view relative);
};

// File operations on absolute paths. Errors throw std::runtime_error with the path and the reason.
class Files {
public:
    static bool Exists(const std::filesystem::path& p);
    static void Create(const std::filesystem::path& p);    // empty file, parent folders made
    static void Truncate(const std::filesystem::path& p);  // empties it (creates when missing)
    static void Append(const std::filesystem::path& p, std::string_view text);
    static std::string Read(const std::filesystem::path& p);
    static void Delete(const std::filesystem::path& p);  // missing is fine
    // Writes a temporary file beside `p`, flushes it to disk and renames it over `p`:
    // a crash leaves either the old or the new content, never half a file.
    static void ReplaceAtomically(const std::filesystem::path& p, std::string_view content);
};

}  // namespace cab
