#pragma once
// The game's persistent key-value store: 32-bit integers under text keys, in "settings.db" (SQLite,
// WAL) in the data folder. Every write is committed at once, so a killed process keeps every value
// it wrote; Save() additionally forces the file to disk. Reads come from an in-memory copy.
//
// The file is checked before anything writes to it: the check runs on a copy of the database and
// its journal. A damaged or unreadable file (also an empty or missing one whose journal still holds
// data) is logged as an error naming it and the reason and moved aside, with its journal and
// shared-memory file, unchanged, to "settings.db.corrupt-<UTC time>". The last good copy
// ("settings.db.last-good", taken by KeepLastGood) then replaces it, and TakeRestoredNotice() says
// so once; without one a fresh file is started.
//
// A write that does not reach the file (disk full, locked by another process, read-only folder) is
// reported: SetInt returns false, the error is logged, and the value stays in memory for the run
// and is written again by RetryUnsaved() and by every later write. UnsavedCount() says how many
// values wait. When the file cannot be used at all, every value waits.
//
// The store follows DataFolder::SetOverride by itself. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cab {

class SettingsStore {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // False when the value did not reach the file (it still reads back for this run).
    static bool SetInt(std::string_view key, int value);
    // Several values in one transaction: after a crash the file holds all of them or none. False as
    // SetInt.
    static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static bool HasKey(std::string_view key);
    // Writes asked for since the process started (a recorder's cue that progress was saved).
    static std::uint64_t WriteCount();
    // Every key with its value, in key order.
    static std::map<std::string, int> All();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Forces committed writes into the database file and onto the disk. False when that failed or
    // values wait to be written.
    static bool Save();

    // Writes the values that earlier writes could not; true when none wait any more.
    static bool RetryUnsaved();
    static size_t UnsavedCount();

    // Copies the database, as it is now, to "settings.db.last-good" (SQLite's online backup, then an
    // atomic rename). Call at moments when the saved state is whole, such as the end of a flight.
    static bool KeepLastGood();
    // True once after the live file was found damaged and the last good copy took its place.
    static bool TakeRestoredNotice();

    // Values outside their range read as the nearest bound, with one warning per key. `range`
    // returns the range of a key, or nothing for a key without one; null removes the check.
    using RangeFor = std::function<std::optional<std::pair<int, int>>(std::string_view key)>;
    static void SetRanges(RangeFor range);

    // Drops the in-memory copy and reads the file again (after the data folder changed by other
    // means than SetOverride, or in tests).
    static void Reopen();
    // Closes the file; the next call opens it again. Call before fork(): an SQLite connection must
    // not be shared with a child process.
    static void Close();
    // The database file in use (empty before the first call).
    static std::filesystem::path FilePath();
};

}  // namespace cab
