/*
 * Keeps named integer settings in memory and mirrors them to an SQLite file in the data folder, so
 * lookups are answered from memory. Public calls go through a Session, which locks the one Store,
 * normally opens the file when needed or when the data folder has moved, and logs after unlocking.
 * Writes change memory first and the file second; keys the file did not take wait in unsaved_ for
 * a later write. Opening checks a scratch copy first, and a file found at fault is moved aside and
 * replaced by the last good copy or a fresh one. When no file can be opened, values live in memory
 * only.
 */
#include "platform/io/SettingsStore.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Abbreviate.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/io/DataFolder.h"

namespace cab {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
constexpr const char* kLastGoodSuffix = ".last-good";
// SQLite waits this long for another process's lock. The wait happens with the store's mutex held,
// so other threads calling the store wait as well.
constexpr int kBusyTimeoutMs = 1000;
// Checked by KeyFits before a key is written or deleted, which also keeps the key length well
// inside the int that sqlite3_bind_text takes.
constexpr size_t kMaxKeyBytes = 65536;

// The is_transparent tag, together with std::equal_to<>, lets values_ be searched with a
// string_view without building a std::string. The standard guarantees that a string and a view of
// the same characters hash alike.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Message {
    LogLevel level;
    std::string text;
};

// What went wrong with the database, and whether the file itself is to blame.
struct Failure {
    std::string reason;
    // When true, Open may move the file aside and start again; when false, the file stays where it
    // is and the store falls back to memory.
    bool fileAtFault = false;
};

// Errors that say nothing about the file's content: moving the file aside would not help and, for
// a lock held by another process, would split the data in two.
bool IsTransient(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY. Without the mask the extended forms would miss these
    // cases.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

// Decides whether a failed write makes Run close the database and go through Open again. Other
// write errors leave the connection as it is.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The first line of a diagnostic, short enough for one log line.
std::string Shortened(const std::string& text) {
    constexpr size_t kMax = 200;
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > kMax) line = line.substr(0, kMax) + "...";
    // The suffix appears when the result is shorter than the input. A single line of 250
    // characters becomes 200 plus "..." = 203, and 203 < 250 adds it; "abc" followed by a second
    // line becomes "abc (and more)".
    return line.size() < text.size() ? line + " (and more)" : line;
}

class Store {
public:
    // Locked by Session for the length of a call. The methods below take no lock themselves and
    // expect it to be held.
    std::mutex mutex;

    // Log lines wait until the mutex is released, so a log listener may use the store.
    void Note(LogLevel level, std::string text) { pending_.push_back({level, std::move(text)}); }
    std::vector<Message> TakeMessages() { return std::exchange(pending_, {}); }

    // A failed open is not retried on each call, because opened_ is set even then; a new folder
    // generation or Close() is what leads to another try. The old values must go before Open,
    // since Load lets values in memory win over the file's and they would end up in the new
    // folder's file.
    void EnsureOpen() {
        if (!opened_ || generation_ != DataFolder::Generation()) {
            CloseDb();
            values_.clear();
            Open();
        }
    }

    // Values that still wait in unsaved_ are dropped here, not written. With opened_ false, the
    // next EnsureOpen reads the file afresh.
    void Close() {
        CloseDb();
        values_.clear();
        unsaved_.clear();
        opened_ = false;
    }

    std::map<std::string, int> All() const { return {values_.begin(), values_.end()}; }

    // The pointer leads into values_, so it is good only while the lock is held and the entry is
    // not erased.
    const int* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    // Returns true only when this value is in the file and no other key is left waiting. Memory
    // takes the value before the file is tried, so later reads see it even when false comes back.
    bool Set(std::string_view key, int value) {
        if (!KeyFits(key)) return false;
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), value);
        else
            it->second = value;
        if (!db_) {
            unsaved_.emplace(key);
            Lost("'" + Abbreviate(key) + "' = " + std::to_string(value));
            return false;
        }
        if (!WriteValue(key, value, "save '" + Abbreviate(key) + "'")) return false;
        // The disk took this one: it may take those that waited as well.
        unsaved_.erase(std::string(key));
        // False here can mean that an older waiting key failed again although this value was
        // committed.
        return unsaved_.empty() || WriteUnsaved();
    }

    // Several values in one transaction: the file holds all of them or none.
    bool SetAll(std::initializer_list<std::pair<std::string_view, int>> values) {
        // All keys are checked before anything changes, so one oversized key refuses the whole
        // group and leaves memory untouched.
        for (const auto& [key, value] : values)
            if (!KeyFits(key)) return false;
        for (const auto& [key, value] : values) values_.insert_or_assign(std::string(key), value);
        if (!db_) {
            for (const auto& [key, value] : values) unsaved_.emplace(key);
            Lost(std::to_string(values.size()) + " values written together");
            return false;
        }
        // IMMEDIATE takes the write lock at the start, so a lock held by another process shows up
        // here rather than after some of the values were written.
        const bool began = Query("BEGIN IMMEDIATE") == SQLITE_OK;
        bool ok = began;
        for (auto it = values.begin(); ok && it != values.end(); ++it)
            ok = WriteValue(it->first, it->second, "save '" + Abbreviate(it->first) + "'");
        if (ok && Query("COMMIT") == SQLITE_OK) {
            for (const auto& [key, value] : values) unsaved_.erase(std::string(key));
            return unsaved_.empty() || WriteUnsaved();
        }
        Note(LogLevel::Error, "settings: could not commit " + std::to_string(values.size()) +
                                  " values together in '" + file_.string() + "': " + sqlite3_errmsg(db_) +
                                  "; they are kept for this run and written again later");
        if (began) Query("ROLLBACK");
        // The whole group waits, including values whose own write succeeded, because the rollback
        // undid those too. WriteUnsaved later writes them in one transaction, so they still arrive
        // together.
        for (const auto& [key, value] : values) unsaved_.emplace(key);
        return false;
    }

    bool Delete(std::string_view key) {
        if (!KeyFits(key)) return false;
        auto it = values_.find(key);
        // The file is asked to delete the key even when memory does not hold it: Load skips rows
        // that are not 32-bit integers, and such a row can still be in the file.
        if (it != values_.end()) values_.erase(it);
        if (!db_) {
            unsaved_.emplace(key);
            Lost("deletion of '" + Abbreviate(key) + "'");
            return false;
        }
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!Run(delete_, "delete '" + Abbreviate(key) + "'")) {
            unsaved_.emplace(key);
            return false;
        }
        unsaved_.erase(std::string(key));
        return true;
    }

    void DeleteAll() {
        values_.clear();
        unsaved_.clear();
        if (!db_) return Lost("deletion of every key");
        Run(deleteAll_, "delete every key");
    }

    // Waiting values are written first so that the checkpoint covers them. False means that
    // something is still only in memory or that the checkpoint failed.
    bool Flush() {
        if (!unsaved_.empty() && !WriteUnsaved()) return false;
        if (!db_) {
            Lost("flush");
            return false;
        }
        // The FULL checkpoint copies the journal's committed pages into the database file and
        // syncs it. Under synchronous=NORMAL a plain commit does not sync, so this step is what
        // guards against power loss.
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Note(LogLevel::Error,
                 "settings: could not flush '" + file_.string() + "': " + sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }

    // Writes every value that waits; a key that has since been deleted is deleted in the file.
    bool WriteUnsaved() {
        if (unsaved_.empty()) return true;
        if (!db_) return false;
        if (Query("BEGIN") != SQLITE_OK) return false;
        bool ok = true;
        // The statements are stepped directly and not through Run, which on damage closes the
        // database and would finalize upsert_ and delete_ in the middle of this loop.
        for (const auto& key : unsaved_) {
            const int* value = Find(key);
            sqlite3_stmt* statement = value ? upsert_ : delete_;
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (value) sqlite3_bind_int(statement, 2, *value);
            int rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            if (rc != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
        if (ok && Query("COMMIT") == SQLITE_OK) {
            Note(LogLevel::Info, "settings: " + std::to_string(unsaved_.size()) +
                                     " value(s) that could not be saved before are saved now");
            unsaved_.clear();
            return true;
        }
        // unsaved_ is left as it was, so every key, including those already stepped, is tried
        // again next time.
        Query("ROLLBACK");
        return false;
    }

    size_t UnsavedCount() const { return unsaved_.size(); }

    // Builds the copy under a temporary name and renames it over the previous one only when it is
    // complete, so a failure on the way leaves the earlier last good copy in place. Waiting values
    // are written first, and the copy is not made if they cannot be.
    bool KeepLastGood() {
        if (!db_) return false;
        if (!unsaved_.empty() && !WriteUnsaved()) return false;
        fs::path target = file_.string() + kLastGoodSuffix;
        fs::path tmp = file_.string() + kLastGoodSuffix + ".tmp";
        std::error_code ec;
        // A temporary left by an interrupted run must not be opened as the backup's destination.
        fs::remove(tmp, ec);
        sqlite3* copy = nullptr;
        int rc = sqlite3_open_v2(tmp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
            if (backup) {
                // A page count of -1 copies the whole database in one step. SQLite reports backup
                // errors on the destination connection, so the final result is read from `copy`
                // after the backup is finished.
                rc = sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
                rc = rc == SQLITE_DONE ? sqlite3_errcode(copy) : rc;
            } else {
                rc = sqlite3_errcode(copy);
            }
            // One self-contained file: its journal is folded in before it is renamed.
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        }
        // Read before the close, because the message belongs to the connection.
        std::string reason = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
        sqlite3_close_v2(copy);
        if (rc == SQLITE_OK) {
            fs::rename(tmp, target, ec);
            if (!ec) return true;
            reason = ec.message();
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(tmp.string() + suffix, ec);
        Note(LogLevel::Error,
             "settings: could not keep a last good copy of '" + file_.string() + "': " + reason);
        return false;
    }

    bool TakeRestored() { return std::exchange(restored_, false); }

    // Clamps the values already in memory and keeps the callback for later loads. The callback
    // runs with the store's mutex held, so it must not call SettingsStore, which would deadlock.
    void SetRanges(SettingsStore::RangeFor range) {
        range_ = std::move(range);
        for (auto& [key, value] : values_) value = InRange(key, value);
    }

    const fs::path& File() const { return file_; }

private:
    bool KeyFits(std::string_view key) {
        if (key.size() <= kMaxKeyBytes) return true;
        Note(LogLevel::Error, "settings: refused a key of " + std::to_string(key.size()) +
                                  " bytes (at most " + std::to_string(kMaxKeyBytes) + ")");
        return false;
    }

    void Open() {
        // Set before anything can fail, so that a folder that cannot be used is tried once and not
        // on every call.
        opened_ = true;
        // Read before resolving: a folder change found while resolving then causes one more reopen
        // rather than none.
        generation_ = DataFolder::Generation();
        file_.clear();
        try {
            file_ = DataFolder::Resolve(kFileName);
        } catch (const std::exception& e) {
            // With file_ empty and db_ null, later writes go to memory and Lost quotes this
            // reason.
            failure_ = std::string("no data folder: ") + e.what();
            Note(LogLevel::Error, "settings: " + failure_ + "; values are kept in memory only for this run");
            return;
        }
        // Checked before anything opens it for writing: opening runs the journal into the file.
        std::optional<Failure> failure = Inspect(file_);
        if (!failure) failure = TryOpen();
        if (!failure) return;
        std::error_code ec;
        // The journal is looked for too, because a missing database with a journal left behind
        // also counts as a fault and has to be moved out of the way.
        if (failure->fileAtFault &&
            (fs::exists(fs::symlink_status(file_, ec)) || fs::exists(file_.string() + "-wal", ec))) {
            if (auto aside = MoveAside()) {
                bool restored = RestoreLastGood();
                Note(LogLevel::Error, "settings: '" + file_.string() + "' is unreadable (" + failure->reason +
                                          "); moved it aside to '" + aside->string() + "' and " +
                                          (restored ? "restored the last good copy" : "started a fresh one"));
                // One more try only: a second failure falls through to running in memory, so a
                // folder that keeps failing cannot cause an endless run of moved files.
                failure = TryOpen();
                if (!failure) {
                    // Set only once the restored file has really opened, and kept until
                    // TakeRestored reads it, even if another reopen comes in between.
                    restored_ = restored_ || restored;
                    return;
                }
            } else {
                failure->reason += "; it could not be moved aside either";
            }
        }
        failure_ = "cannot open '" + file_.string() + "': " + failure->reason;
        Note(LogLevel::Error, "settings: " + failure_ + "; values are kept in memory only for this run");
    }

    // Whether the database at `db` (with its journal) reads whole, found on a copy of the files so
    // that nothing is written to them. Failures to make the copy are no verdict on the file.
    std::optional<Failure> Inspect(const fs::path& db) {
        std::error_code ec;
        fs::path wal = db.string() + "-wal";
        auto status = fs::symlink_status(db, ec);
        uintmax_t walBytes = fs::is_regular_file(wal, ec) ? fs::file_size(wal, ec) : 0;
        if (ec) walBytes = 0;
        // Neither file nor journal is the normal first run: no verdict, and TryOpen creates the
        // database.
        if (!fs::exists(status)) {
            if (walBytes > 0)
                return Failure{
                    "the database is missing but its journal holds " + std::to_string(walBytes) + " bytes",
                    true};
            return std::nullopt;
        }
        // symlink_status does not follow links, so a symbolic link in the file's place is refused
        // here as well as a folder or a pipe.
        if (!fs::is_regular_file(status)) return Failure{"not a regular file", true};
        uintmax_t bytes = fs::file_size(db, ec);
        if (ec) return std::nullopt;
        // SQLite treats a zero-byte file as a new database, so this is a fault only when a journal
        // shows that there was content.
        if (bytes == 0) {
            if (walBytes > 0)
                return Failure{
                    "the database is empty but its journal holds " + std::to_string(walBytes) + " bytes",
                    true};
            return std::nullopt;
        }
        std::string tmpl = (fs::temp_directory_path(ec) / "cabinora-settings-check-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder for this user alone. Failing
        // to get one gives no verdict, and the open goes ahead.
        if (ec || !::mkdtemp(tmpl.data())) return std::nullopt;
        fs::path dir = tmpl;
        std::optional<Failure> verdict;
        fs::path copy = dir / "check.db";
        fs::copy_file(db, copy, ec);
        // Recent commits may exist only in the journal. SQLite finds it by name, so the copy must
        // be called check.db-wal to be replayed into check.db.
        if (!ec && walBytes > 0) fs::copy_file(wal, copy.string() + "-wal", ec);
        if (!ec) {
            sqlite3* check = nullptr;
            int rc = sqlite3_open_v2(copy.c_str(), &check, SQLITE_OPEN_READWRITE, nullptr);
            std::string result;
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(check, 1);
                sqlite3_stmt* statement = nullptr;
                rc = sqlite3_prepare_v2(check, "PRAGMA quick_check", -1, &statement, nullptr);
                if (rc == SQLITE_OK) {
                    // quick_check returns the single row "ok" or one row per problem. Only the
                    // first is kept, but the loop runs to the end so that rc tells whether the
                    // check itself finished.
                    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                        if (const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                            v && result.empty())
                            result = v;
                    if (rc == SQLITE_DONE) rc = SQLITE_OK;
                }
                sqlite3_finalize(statement);
            }
            // A transient error says nothing about the content, so it leaves the verdict empty and
            // the original file is not moved.
            if (rc != SQLITE_OK && !IsTransient(rc))
                verdict = Failure{
                    std::string("check: ") + (check ? sqlite3_errmsg(check) : sqlite3_errstr(rc)), true};
            else if (rc == SQLITE_OK && result != "ok")
                verdict = Failure{"integrity check: " + Shortened(result), true};
            sqlite3_close_v2(check);
        }
        fs::remove_all(dir, ec);
        return verdict;
    }

    // Puts the last good copy in the place of the file just moved aside, when it reads whole.
    bool RestoreLastGood() {
        fs::path lastGood = file_.string() + kLastGoodSuffix;
        std::error_code ec;
        if (!fs::is_regular_file(lastGood, ec)) return false;
        // The copy gets the same check as the main file, so a bad copy is never put in place and
        // the caller starts a fresh file instead.
        if (auto bad = Inspect(lastGood)) {
            Note(LogLevel::Error, "settings: the last good copy '" + lastGood.string() +
                                      "' is unreadable too (" + bad->reason + ")");
            return false;
        }
        // Copied and then renamed, so a crash halfway cannot leave a partial settings file, and
        // the last good copy itself stays available for another time.
        fs::path tmp = file_.string() + ".restoring";
        fs::copy_file(lastGood, tmp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(tmp, file_, ec);
        if (ec) {
            fs::remove(tmp, ec);
            Note(LogLevel::Error, "settings: could not restore the last good copy '" + lastGood.string() +
                                      "': " + ec.message());
            return false;
        }
        return true;
    }

    // With a range of 0..10, a stored 15 reads as 10 and a stored 7 stays 7. The callback may
    // return no range, which leaves the value alone; a range it does return must have its low
    // bound first, as std::clamp requires.
    int InRange(const std::string& key, int value) {
        if (!range_) return value;
        auto range = range_(key);
        if (!range || (value >= range->first && value <= range->second)) return value;
        int bounded = std::clamp(value, range->first, range->second);
        // insert().second is true only the first time, so each key is reported once however often
        // the file is reopened.
        if (warnedRange_.insert(key).second)
            Note(LogLevel::Warning, "settings: '" + Abbreviate(key) + "' holds " + std::to_string(value) +
                                        ", outside " + std::to_string(range->first) + ".." +
                                        std::to_string(range->second) + "; it reads as " +
                                        std::to_string(bounded));
        return bounded;
    }

    std::optional<Failure> TryOpen() {
        // NOMUTEX turns off SQLite's own locking for the connection. That relies on each use of
        // db_ happening under the store's mutex.
        int rc = sqlite3_open_v2(file_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "open");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);

        std::string mode;
        rc = Query("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return Fail(rc, "journal mode");
        // SQLite does not report an error when it cannot switch to WAL; it returns the mode still
        // in force, so the text has to be compared.
        if (mode != "wal")
            Note(LogLevel::Warning, "settings: '" + file_.string() + "' cannot use WAL here (journal mode '" +
                                        mode + "'); writes are still committed one by one");
        // NORMAL in WAL mode keeps every commit across a killed process; Save() syncs for power loss.
        if ((rc = Query("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, "synchronous");

        std::string check;
        if ((rc = Query("PRAGMA quick_check", &check)) != SQLITE_OK) return Fail(rc, "integrity check");
        if (check != "ok") {
            CloseDb();
            return Failure{"integrity check: " + Shortened(check), true};
        }
        rc = Query(
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID");
        if (rc != SQLITE_OK) return Fail(rc, "create table");

        // A table of some other layout makes these fail: the file is not ours to use.
        if ((rc = Prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                          &upsert_, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM settings WHERE key = ?1", &delete_, SQLITE_PREPARE_PERSISTENT)) !=
                SQLITE_OK ||
            (rc = Prepare("DELETE FROM settings", &deleteAll_, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK)
            return Fail(rc, "prepare", (rc & 0xff) == SQLITE_ERROR);

        if ((rc = Load()) != SQLITE_OK) return Fail(rc, "read", (rc & 0xff) == SQLITE_ERROR);
        // Values held in memory when a damaged file was replaced go into the new one.
        if (!values_.empty()) WriteAllValues();
        failure_.clear();
        return std::nullopt;
    }

    int Load() {
        sqlite3_stmt* select = nullptr;
        int rc = Prepare("SELECT key, value FROM settings", &select);
        if (rc != SQLITE_OK) return rc;
        // Rows are gathered here first, so a read that fails partway leaves values_ without half
        // of the file's content.
        std::unordered_map<std::string, int, StringHash, std::equal_to<>> loaded;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            // The length comes from SQLite and not from the terminator, so a key with a NUL byte
            // inside is kept whole.
            std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            // Read as 64 bits so the range check can see an oversized value. sqlite3_column_int
            // would turn 2147483648 into -2147483648, which looks valid.
            sqlite3_int64 value = sqlite3_column_int64(select, 1);
            if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
                const auto* shown = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                Note(LogLevel::Warning, "settings: '" + file_.string() + "': key '" + Abbreviate(key) +
                                            "' holds '" + (shown ? shown : "NULL") +
                                            "', not a 32-bit integer; it reads as its default");
                continue;
            }
            // Done before the key is moved into the map, since InRange needs it for the lookup and
            // the warning.
            int bounded = InRange(key, static_cast<int>(value));
            loaded.emplace(std::move(key), bounded);
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return rc;
        // Values already in memory are newer than the file's (a damaged file being replaced).
        for (auto& [key, value] : loaded) values_.try_emplace(key, value);
        return SQLITE_OK;
    }

    void WriteAllValues() {
        Query("BEGIN");
        for (auto& [key, value] : values_) {
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert_, 2, value);
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
        }
        if (int rc = Query("COMMIT"); rc != SQLITE_OK) {
            Query("ROLLBACK");
            // Every key is marked as waiting, so the next successful Set, Save or RetryUnsaved
            // tries them all again.
            for (auto& [key, value] : values_) unsaved_.insert(key);
            Note(LogLevel::Error, "settings: could not write the values held in memory to '" +
                                      file_.string() + "': " + sqlite3_errmsg(db_));
        }
    }

    bool WriteValue(std::string_view key, int value, const std::string& what) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, value);
        if (Run(upsert_, what)) return true;
        unsaved_.emplace(key);
        return false;
    }

    // Runs a bound write; damage found while running moves the file aside and rewrites the values.
    bool Run(sqlite3_stmt* statement, const std::string& what) {
        int rc = sqlite3_step(statement);
        // The message is copied before the reset and before a possible CloseDb, either of which
        // can make it change or disappear.
        std::string reason = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc == SQLITE_DONE) return true;
        Note(LogLevel::Error, "settings: could not " + what + " in '" + file_.string() + "': " + reason +
                                  "; it is kept for this run and written again later");
        // CloseDb finalizes `statement`, so callers must not use their pointer after a false
        // return. Open then goes through the move-aside and restore steps, and Load keeps the
        // values in memory over those of a restored copy.
        if (IsDamage(rc)) {
            CloseDb();
            Open();
        }
        // False even when the reopen worked, so the caller still marks the key as waiting.
        return false;
    }

    void Lost(const std::string& what) {
        Note(LogLevel::Error, "settings: " + what + " is kept in memory only (" + failure_ + ")");
    }

    std::optional<Failure> Fail(int rc, const std::string& step, bool schema = false) {
        // The message has to be taken before CloseDb releases the connection. SQLite usually hands
        // back a connection even when opening fails; without one, the general text for the code is
        // used.
        Failure f{step + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)), !IsTransient(rc) || schema};
        CloseDb();
        return f;
    }

    // Turns SQLITE_DONE into SQLITE_OK, so callers test a single success code. `firstValue` must
    // arrive empty to be filled and receives the first non-empty text of column 0.
    int Query(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* statement = nullptr;
        int rc = Prepare(sql, &statement);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            if (firstValue && firstValue->empty())
                if (const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                    *firstValue = v;
        // Always finalized, also after an error: a statement left open could keep its lock and
        // hold up the close.
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Prepare(const char* sql, sqlite3_stmt** statement, unsigned flags = 0) {
        return sqlite3_prepare_v3(db_, sql, -1, flags, statement, nullptr);
    }

    // Renames the file (and its journals) to a free "<file>.corrupt-<time>" name, so nothing is lost.
    std::optional<fs::path> MoveAside() {
        std::time_t now = static_cast<std::time_t>(Clock::Get().Now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        std::string base = file_.string() + ".corrupt-" + stamp;
        fs::path aside = base;
        std::error_code ec;
        // The journal name is checked as well, since an earlier move may have had only a journal
        // to rename. When the plain name is taken, the next ones tried end in "-2", "-3" and so
        // on.
        for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) || fs::exists(aside.string() + "-wal", ec);
             ++n)
            aside = base + "-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(file_, ec))) {
            fs::rename(file_, aside, ec);
            // The journals have not been touched yet, so a failed rename leaves the database and
            // its journal together.
            if (ec) return std::nullopt;
        }
        // A journal left beside a new file would be replayed into it: it goes with the old file.
        // The shared-memory file goes too, unchanged, so the three can be studied together.
        for (const char* suffix : {"-wal", "-journal", "-shm"}) {
            fs::path journal = file_.string() + suffix;
            if (fs::exists(fs::symlink_status(journal, ec))) fs::rename(journal, aside.string() + suffix, ec);
        }
        return aside;
    }

    void CloseDb() {
        // Statements go first: sqlite3_close_v2 keeps the connection and its file open for as long
        // as a statement remains. Setting the pointers to null makes a second CloseDb harmless,
        // because finalizing null does nothing.
        for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    // Null means that the store is closed or runs in memory only; the three statements are usable
    // only while this is set.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool opened_ = false;  // an open was tried for the current folder (db_ may still be null)
    // The data folder generation this open was made for; EnsureOpen reopens when it differs.
    std::uint64_t generation_ = 0;
    fs::path file_;
    std::string failure_;  // why db_ is null
    // What all reads are answered from. It can be ahead of the file by the keys in unsaved_.
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> values_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose value (or deletion) the file lacks
    bool restored_ = false;
    SettingsStore::RangeFor range_;
    std::set<std::string, std::less<>> warnedRange_;
    std::vector<Message> pending_;
};

Store& TheStore() {
    // Never destroyed: worker threads may still read settings while the process exits.
    static Store* store = new Store;
    return *store;
}

// Holds the store's lock for one call and logs what the call noted after releasing it.
class Session {
public:
    explicit Session(bool open = true) : store_(TheStore()), lock_(store_.mutex) {
        if (open) store_.EnsureOpen();
    }
    // Messages are taken while the lock is still held and written after it is released. The mutex
    // is not recursive, so a log listener that reads a setting would otherwise deadlock.
    ~Session() {
        auto messages = store_.TakeMessages();
        lock_.unlock();
        for (auto& m : messages) Debug::Write(m.level, m.text);
    }
    Store* operator->() { return &store_; }

private:
    Store& store_;
    std::unique_lock<std::mutex> lock_;
};

}  // namespace

// The default is returned without being stored. A key whose row Load skipped gets it too.
int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    Session s;
    const int* value = s->Find(key);
    return value ? *value : defaultValue;
}

namespace {
std::atomic<std::uint64_t> writes{0};
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    // Counted before the outcome is known, so refused and failed writes count as well. SetInts
    // adds one for the whole group, and deletions add nothing.
    ++writes;
    // The temporary Session lives until the end of the full expression, so the lock covers the
    // call and the result is ready before it is released. The one-line methods below work the same
    // way.
    return Session()->Set(key, value);
}

bool SettingsStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    ++writes;
    return Session()->SetAll(values);
}

std::uint64_t SettingsStore::WriteCount() {
    return writes.load();
}

std::map<std::string, int> SettingsStore::All() {
    return Session()->All();
}

bool SettingsStore::HasKey(std::string_view key) {
    return Session()->Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
    Session()->Delete(key);
}

void SettingsStore::DeleteAll() {
    Session()->DeleteAll();
}

bool SettingsStore::Save() {
    return Session()->Flush();
}

bool SettingsStore::RetryUnsaved() {
    // Opening may itself read or replace the file, so the count is looked at only afterwards. True
    // means that nothing is left waiting.
    Session s;
    return s->UnsavedCount() == 0 || s->WriteUnsaved();
}

size_t SettingsStore::UnsavedCount() {
    return Session(/*open=*/false)->UnsavedCount();
}

bool SettingsStore::KeepLastGood() {
    return Session()->KeepLastGood();
}

bool SettingsStore::TakeRestoredNotice() {
    // Opens the store first, so a restore made by that very open is reported. Reading the flag
    // clears it, and a second call returns false.
    return Session()->TakeRestored();
}

void SettingsStore::SetRanges(RangeFor range) {
    // Values already read are checked now, the file's when it is next read.
    Session(/*open=*/false)->SetRanges(std::move(range));
}

void SettingsStore::Reopen() {
    // One Session covers both steps, so no other thread can use the store between the close and
    // the open. It does not open on its own, which would only be undone by Close.
    Session s(/*open=*/false);
    s->Close();
    s->EnsureOpen();
}

void SettingsStore::Close() {
    // Not a final shutdown: the next call that opens the store, such as GetInt, loads the file
    // again.
    Session(/*open=*/false)->Close();
}

fs::path SettingsStore::FilePath() {
    // Empty until the first open. The path is copied into the return value while the lock is still
    // held.
    return Session(/*open=*/false)->File();
}

}  // namespace cab
