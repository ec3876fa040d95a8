#pragma once
// The game's persistent key-value store: 32-bit integers under text keys, in "settings.db" (SQLite,
// WAL) in the data folder. Every write is committed at once, so a killed process keeps every value
// it wrote; Save() additionally forces the file to disk. Reads come from an in-memory copy.
//
// A damaged or unreadable file is logged as an error naming it and the reason, moved aside to
// "settings.db.corrupt-<UTC time>" (never emptied in place) and a fresh file is started. When the
// file cannot be used at all (locked by another process, disk full, read-only folder) values live
// in memory for the run and every lost write is logged as an error.
//
// The store follows DataFolder::SetOverride by itself. Thread-safe.
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string_view>

namespace cab {

class SettingsStore {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // Several values in one transaction: after a crash the file holds all of them or none.
    static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Forces committed writes into the database file and onto the disk.
    static void Save();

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
