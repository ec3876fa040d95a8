#pragma once
// The game's persistent data folder and the file operations the game needs in it.
// Folder: $CABINORA_DATA_DIR, else $XDG_DATA_HOME/cabinora, else ~/.local/share/cabinora.
#include <cstddef>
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
    // Whole or not at all: a write that fails part-way (a full disk) is cut back off and thrown, and
    // a last line torn by a crash (no line end) is dropped before new text is added.
    static void Append(const std::filesystem::path& p, std::string_view text);
    // The largest file Read takes unless told otherwise.
    static constexpr std::size_t kMaxReadBytes = 64u << 20;
    // Only regular files (never a device, pipe or folder), of at most `maxBytes`; refusals say
    // which file and why.
    static std::string Read(const std::filesystem::path& p, std::size_t maxBytes = kMaxReadBytes);
    static void Delete(const std::filesystem::path& p);  // missing is fine
    // Writes a temporary file beside `p`, flushes it to disk and renames it over `p`:
    // a crash leaves either the old or the new content, never half a file.
    static void ReplaceAtomically(const std::filesystem::path& p, std::string_view content);
};

}  // namespace cab
