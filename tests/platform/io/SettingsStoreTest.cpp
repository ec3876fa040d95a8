/*
 * Checks that the player's values outlive what can happen to the file behind them: a killed
 * process, damage, a full disk, a lock, a folder that moves or cannot be made. A typical test
 * writes with SetInt, harms the file while the store is closed, then calls Reopen so that GetInt
 * answers from the disk, and looks at the log. The store is shared by the whole process, so the
 * fixture gives it a folder of its own and closes it before that folder is removed. An unusable
 * file is moved aside under a new name; the last good copy takes its place if KeepLastGood made
 * one, otherwise the store starts empty.
 */
#include "platform/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/LogCapture.h"
#include "platform/io/DataFolder.h"
#include "support/FullDiskVfs.h"

namespace cab {
namespace {

namespace fs = std::filesystem;

// Each test gets its own data folder, so the store's files start absent.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests within a process, the process id separates processes
        // that run side by side.
        static int counter = 0;
        folder_ = fs::path(::testing::TempDir()) /
                  ("settings-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder_);
        DataFolder::SetOverride(folder_);
    }
    void TearDown() override {
        // Closed before the folder goes, because an open connection would carry on with deleted
        // files and reach into the next test.
        SettingsStore::Close();
        DataFolder::SetOverride(std::nullopt);
        fs::remove_all(folder_);
    }

    fs::path Db() const { return folder_ / "settings.db"; }
    // The files the store moved aside (journals that went with them not counted).
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(folder_)) {
            std::string name = e.path().filename();
            // rfind with position 0 is a prefix test. Journals are skipped so that a database and
            // its journal count as one file moved aside.
            if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal"))
                found.push_back(e.path());
        }
        return found;
    }
    // Opened as binary to get the bytes as they are; a file that cannot be opened gives an empty
    // string.
    static std::string ReadBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
};

TEST_F(SettingsStoreTest, UnknownKeysReadTheCallersDefault) {
    EXPECT_EQ(SettingsStore::GetInt("LevelToUnlock"), 0);
    // The default comes from the caller, and it is 0 when none is passed, as the line before
    // shows.
    EXPECT_EQ(SettingsStore::GetInt("Level0Stars", -1), -1);
    EXPECT_FALSE(SettingsStore::HasKey("TUTDone"));
    EXPECT_EQ(SettingsStore::FilePath(), Db());
    EXPECT_TRUE(fs::exists(Db())) << "the file is created on first use";
}

TEST_F(SettingsStoreTest, ValuesAreVisibleAtOnceAndPersistAcrossReopen) {
    // Keys are data, never SQL: quotes and statement text are stored like any other key.
    const std::pair<std::string, int> values[] = {
        {"Coins", 1250},
        {"Level0Stars", 3},
        {"Negative", -42},
        {"Min", INT_MIN},
        {"Max", INT_MAX},
        {"", 7},
        {"it's", 1},
        {"x'); DROP TABLE settings; --", 2},
        {"Fluggesellschaft \xC3\xA4", 3},
        {std::string("nul\0inside", 10), 4},
    };
    // The list holds both ends of the int range, an empty key and a key with a NUL inside, which
    // is given its length of 10 so that the bytes after the NUL belong to it.
    for (auto& [key, value] : values) {
        SettingsStore::SetInt(key, value);
        // No row stores -999, so a key that was not found cannot pass for a stored value.
        EXPECT_EQ(SettingsStore::GetInt(key, -999), value) << key;
    }
    SettingsStore::SetInt("Coins", 1300);  // an overwrite replaces, it does not add
    SettingsStore::Save();

    // From here on the answers come from the file, which shows that the values were written and
    // not just remembered.
    SettingsStore::Reopen();
    for (auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(SettingsStore::HasKey(key));
        EXPECT_EQ(SettingsStore::GetInt(key, -999), key == "Coins" ? 1300 : value);
    }
}

TEST_F(SettingsStoreTest, HasKeyIsPresenceAndDeletionsPersist) {
    SettingsStore::SetInt("TUTDone", 0);
    SettingsStore::SetInt("TD", 1);
    SettingsStore::SetInt("Cutscene", 1);
    EXPECT_TRUE(SettingsStore::HasKey("TUTDone")) << "a stored 0 is still present";

    SettingsStore::DeleteKey("TD");
    // Deleting a key that was not written is allowed and does nothing.
    SettingsStore::DeleteKey("NeverWritten");
    EXPECT_FALSE(SettingsStore::HasKey("TD"));
    // The deletion is checked once before and again after the file is opened anew, since a key
    // removed from memory alone would come back here.
    SettingsStore::Reopen();
    EXPECT_TRUE(SettingsStore::HasKey("TUTDone"));
    EXPECT_FALSE(SettingsStore::HasKey("TD"));
    EXPECT_EQ(SettingsStore::GetInt("TD", 5), 5);
    EXPECT_EQ(SettingsStore::GetInt("Cutscene"), 1);

    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("Cutscene"));
    SettingsStore::Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("TUTDone"));
    EXPECT_FALSE(SettingsStore::HasKey("Cutscene"));
}

TEST_F(SettingsStoreTest, ValueWrittenJustBeforeSigkillSurvives) {
    SettingsStore::SetInt("Coins", 10);
    SettingsStore::Close();  // the child must not inherit an open connection
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child calls neither Save nor Close, and SIGKILL leaves no chance to tidy up, so
        // SetInt itself has to have committed the values.
        SettingsStore::SetInt("Coins", 4321);
        SettingsStore::SetInt("Level2Stars", 3);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the child died by the signal. A child that ended in some other way could have
    // closed the store properly, and the test would show nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 4321);
    EXPECT_EQ(SettingsStore::GetInt("Level2Stars"), 3);
}

// Values written together are found together after a kill at any moment: the child commits pairs
// that belong together as fast as it can and is killed at a different moment each round.
TEST_F(SettingsStoreTest, ValuesWrittenTogetherSurviveAKillTogetherOrNotAtAll) {
    // The kill comes after 2000 + 1700 * round microseconds, from 2 ms in round 0 to 20.7 ms in
    // round 11, to hit different stages of a commit.
    for (int round = 0; round < 12; ++round) {
        // The starting pair adds up to 1000 as well, so a child killed before its first commit
        // also leaves a valid state.
        SettingsStore::SetInts({{"Coins", 1000}, {"Item6Purchased", 0}});
        SettingsStore::Close();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each pair adds up to 1000, for example 997 coins and 3 purchases for i = 3. Had just
            // one half of the next pair been stored, 996 with 3, the sum would be 999. The loop
            // has no end; the parent's signal stops it.
            for (int i = 1;; ++i) SettingsStore::SetInts({{"Coins", 1000 - i}, {"Item6Purchased", i}});
        }
        ::usleep(static_cast<useconds_t>(2000 + 1700 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        SettingsStore::Reopen();
        const int coins = SettingsStore::GetInt("Coins"), purchases = SettingsStore::GetInt("Item6Purchased");
        EXPECT_EQ(coins + purchases, 1000) << "round " << round << ": " << coins << " coins, " << purchases;
    }
}

// How a file can be unusable; each is moved aside and a fresh store starts.
struct Damage {
    const char* name;
    // A damage that knows the resulting bytes puts them into `expectedAside`; one that leaves it
    // empty has the test read them from the damaged file.
    void (*apply)(const fs::path& db, std::string& expectedAside);
};

class CorruptSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CorruptSettingsTest, FileIsReportedMovedAsideAndTheStoreStartsFresh) {
    SettingsStore::SetInt("Coins", 99);
    // The file has to be longer than the place where DamagedPage writes, which begins at byte
    // 8208.
    for (int i = 0; i < 2000; ++i) SettingsStore::SetInt("Filler" + std::to_string(i), i);  // several pages
    // The damage is done with no connection open, so nothing the store still holds is written over
    // it.
    SettingsStore::Close();
    std::string expectedAside;
    GetParam().apply(Db(), expectedAside);
    // Read before Reopen, since afterwards the file has been moved and could have been changed on
    // the way.
    if (expectedAside.empty() && fs::is_regular_file(Db())) expectedAside = ReadBytes(Db());

    LogCapture log;
    SettingsStore::Reopen();
    auto errors = log.Find(LogLevel::Error, Db().string(), "moved it aside");
    ASSERT_EQ(errors.size(), 1u) << "the error names the file and the reason";

    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // For FolderInItsPlace the thing moved aside is a folder, which has no bytes to compare.
    if (fs::is_regular_file(aside[0])) {
        EXPECT_EQ(ReadBytes(aside[0]), expectedAside)
            << "the damaged file is kept as it was, not changed by a check";
    }
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 0) << "nothing is read from a damaged file";

    SettingsStore::SetInt("Coins", 5);
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 5);
    EXPECT_EQ(MovedAside().size(), 1u) << "the fresh file is healthy";
    // Still the one error from the first Reopen: the second found nothing wrong with the fresh
    // file.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, CorruptSettingsTest,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const fs::path& db, std::string& expected) {
                                 // Everything is overwritten, the header too, so SQLite cannot
                                 // recognise a database in it.
                                 expected = std::string(3000, '\x5a') + "not a database at all";
                                 std::ofstream(db, std::ios::binary | std::ios::trunc) << expected;
                             }},
                      Damage{"DamagedPage",
                             [](const fs::path& db, std::string&) {
                                 // Opened for reading and writing, which keeps the content; a
                                 // stream opened for writing alone would empty the file.
                                 std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                                 // 4096 * 2 + 16 = 8208, well behind the header. The file still
                                 // looks like a database at its start, so the damage shows when
                                 // the pages themselves are checked.
                                 f.seekp(4096 * 2 + 16);
                                 std::string junk(3000, '\xA7');
                                 f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                             }},
                      Damage{"FolderInItsPlace",
                             [](const fs::path& db, std::string&) {
                                 // A folder that is not empty takes the file's name, so moving
                                 // aside has to work for a folder as well.
                                 fs::remove(db);
                                 fs::create_directories(db / "something");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ValueThatIsNotAnIntegerReadsAsDefaultAndIsKept) {
    SettingsStore::SetInt("Coins", 1);
    SettingsStore::Close();
    // SetInt takes nothing but ints, so the odd values are put in through a connection of the
    // test's own while the store is closed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE settings SET value = 'lots' WHERE key = 'Coins';"
                           "INSERT INTO settings VALUES ('Huge', 1099511627776), ('Fine', 8);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins", -1), -1);
    // 1099511627776 is 2 to the power of 40 and does not fit an int, whose maximum is 2147483647.
    // It reads as the default instead of being cut to some other number.
    EXPECT_EQ(SettingsStore::GetInt("Huge", -1), -1);
    EXPECT_EQ(SettingsStore::GetInt("Fine"), 8);
    EXPECT_EQ(log.Find(LogLevel::Warning, "'Coins'", "lots").size(), 1u);
    EXPECT_EQ(log.Find(LogLevel::Warning, "'Huge'").size(), 1u);
    // Only the rows concerned fall back to the default, and 'Fine' in the same table still reads
    // 8.
    EXPECT_TRUE(MovedAside().empty()) << "one odd value does not condemn the file";
}

TEST_F(SettingsStoreTest, LockedFileIsNotMistakenForADamagedOne) {
    SettingsStore::SetInt("Coins", 1);
    SettingsStore::Reopen();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a write of its own, so the store's next
    // write finds the database busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    SettingsStore::SetInt("Coins", 2);
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 2) << "the value still holds for this run";
    EXPECT_EQ(log.Find(LogLevel::Error, "'Coins'", Db().string()).size(), 1u) << "the lost write is reported";
    // Busy is a passing state. Treating it like damage would move a healthy file, and the player's
    // values with it, out of the way.
    EXPECT_TRUE(MovedAside().empty());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the store writes again by itself, and the Reopen after it proves that the
    // value reached the file.
    SettingsStore::SetInt("Coins", 3);
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 3);
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsValuesInMemoryAndSaysSo) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "x";
    // The parent of this path is a regular file, so creating the folder fails even for a user with
    // full rights.
    DataFolder::SetOverride(folder_ / "file" / "data");  // cannot be created under a file

    LogCapture log;
    SettingsStore::SetInt("Coins", 12);
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 12);
    EXPECT_GE(log.Find(LogLevel::Error, "settings", "in memory only").size(), 1u);
    // The message carries key and value, so what was not stored can be read from the log.
    EXPECT_GE(log.Find(LogLevel::Error, "'Coins' = 12").size(), 1u);
}

TEST_F(SettingsStoreTest, FollowsTheDataFolderOverride) {
    SettingsStore::SetInt("Coins", 5);
    // Placed inside the fixture's folder, so TearDown removes both stores together.
    fs::path other = folder_ / "other";
    DataFolder::SetOverride(other);
    // There is no Reopen here: the store has to notice by itself that the folder has moved, and
    // the new one has no Coins yet.
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 0);
    SettingsStore::SetInt("Coins", 7);
    EXPECT_EQ(SettingsStore::FilePath(), other / "settings.db");

    DataFolder::SetOverride(folder_);
    // Back in the first folder the 5 is unchanged, so the 7 was not written to the file that was
    // open before.
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 5);
    DataFolder::SetOverride(other);
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 7);
}

TEST_F(SettingsStoreTest, ConcurrentWritersAndReaders) {
    constexpr int kThreads = 4, kWrites = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread writes a key of its own, so it must read back exactly what it wrote. The
            // extra read of Worker0 makes reads overlap with another thread's writes.
            std::string key = "Worker" + std::to_string(t);
            for (int i = 1; i <= kWrites; ++i) {
                SettingsStore::SetInt(key, i);
                // A mismatch ends the whole test process on the spot.
                if (SettingsStore::GetInt(key) != i) std::abort();
                SettingsStore::GetInt("Worker0");
            }
        });
    for (auto& th : threads) th.join();
    // After this the final 200 of each thread has to come from the file.
    SettingsStore::Reopen();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(SettingsStore::GetInt("Worker" + std::to_string(t)), kWrites);
}

}  // namespace
}  // namespace cab

namespace cab {
namespace {

// A process that wrote and was killed: its last values are in the journal ("-wal"), not yet in the
// database file, and the shared-memory file is left beside them.
void WriteInAKilledProcess(const std::vector<std::pair<std::string, int>>& values) {
    // Closed before the fork, so the child opens a connection of its own; SQLite connections must
    // not be carried across a fork.
    SettingsStore::Close();
    pid_t child = ::fork();
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (auto& [key, value] : values) SettingsStore::SetInt(key, value);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

struct JournalDamage {
    const char* name;
    // Decides whether a copy is made before the crash, and with it whether the test expects the
    // old values back or an empty store.
    bool keepLastGood;
    void (*apply)(const fs::path& db);
};

class JournalBesideDamagedDatabaseTest : public SettingsStoreTest,
                                         public ::testing::WithParamInterface<JournalDamage> {};

// SQLite takes an empty or missing database for a new one and resets the journal that holds every
// value: the store must notice first, keep all three files as they were, and heal from the last
// good copy when there is one.
TEST_P(JournalBesideDamagedDatabaseTest, FilesAreMovedAsideUnchangedAndTheLastGoodCopyReturns) {
    SettingsStore::SetInt("Coins", 10);
    SettingsStore::SetInt("LevelToUnlock", 2);
    // The copy is made while Coins is 10, before the child writes 4321. A 10 read later must
    // therefore come from the copy, and not from the journal.
    if (GetParam().keepLastGood) {
        ASSERT_TRUE(SettingsStore::KeepLastGood());
    }
    WriteInAKilledProcess({{"Coins", 4321}, {"Level2Stars", 3}});
    const fs::path wal = Db().string() + "-wal", shm = Db().string() + "-shm";
    // A proper close would have moved the journal into the database and removed it; the test means
    // nothing unless the journal is still there.
    ASSERT_GT(fs::file_size(wal), 0u) << "the values are in the journal";
    GetParam().apply(Db());
    // Taken after the damage and before Reopen, because opening a database can itself change both
    // files.
    const std::string walBytes = ReadBytes(wal), shmBytes = ReadBytes(shm);
    const bool dbLeft = fs::exists(Db());

    LogCapture log;
    SettingsStore::Reopen();
    EXPECT_EQ(log.Find(LogLevel::Error, Db().string(), "journal holds", "moved it aside").size(), 1u);

    fs::path aside;
    // The name is derived from the journal, since in the deleted case no database was there to be
    // moved. Cutting the four characters of "-wal" gives the common stem of all three files.
    for (auto& e : fs::directory_iterator(folder_))
        if (std::string name = e.path().filename();
            name.starts_with("settings.db.corrupt-") && name.ends_with("-wal"))
            aside = e.path().string().substr(0, e.path().string().size() - 4);
    ASSERT_FALSE(aside.empty()) << "the journal was moved aside";
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), walBytes) << "the journal is kept byte for byte";
    EXPECT_EQ(ReadBytes(aside.string() + "-shm"), shmBytes);
    // A database that was deleted must not turn up among the files moved aside, and an emptied one
    // must still be empty there.
    EXPECT_EQ(fs::exists(aside), dbLeft);
    if (dbLeft) {
        EXPECT_EQ(fs::file_size(aside), 0u);
    }

    if (GetParam().keepLastGood) {
        EXPECT_EQ(SettingsStore::GetInt("Coins"), 10) << "the last good copy took the file's place";
        EXPECT_EQ(SettingsStore::GetInt("LevelToUnlock"), 2);
        EXPECT_TRUE(SettingsStore::TakeRestoredNotice());
        // Taking the notice clears it, so the second call answers false.
        EXPECT_FALSE(SettingsStore::TakeRestoredNotice()) << "the player is told once";
    } else {
        EXPECT_EQ(SettingsStore::GetInt("Coins"), 0);
        EXPECT_FALSE(SettingsStore::TakeRestoredNotice());
    }
    SettingsStore::SetInt("Coins", 11);
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 11) << "the healed file is in use";
}

// The damage touches the database alone and leaves the journal beside it. The third case repeats
// the first without a copy, so there is nothing to heal from.
INSTANTIATE_TEST_SUITE_P(Damages, JournalBesideDamagedDatabaseTest,
                         ::testing::Values(JournalDamage{"EmptyDatabase", true,
                                                         [](const fs::path& db) { fs::resize_file(db, 0); }},
                                           JournalDamage{"DeletedDatabase", true,
                                                         [](const fs::path& db) { fs::remove(db); }},
                                           JournalDamage{"EmptyDatabaseNoCopy", false,
                                                         [](const fs::path& db) { fs::resize_file(db, 0); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, GarbledFileIsReplacedByTheLastGoodCopy) {
    SettingsStore::SetInt("Coins", 70);
    // The copy holds 70, so this is what comes back, and the 75 written after it is given up.
    ASSERT_TRUE(SettingsStore::KeepLastGood());
    SettingsStore::SetInt("Coins", 75);  // after the copy: lost with the file
    SettingsStore::Close();
    // The whole file is replaced by bytes that form no database, so none of its values can be read
    // from it.
    std::ofstream(Db(), std::ios::binary | std::ios::trunc) << std::string(5000, '\x33');

    LogCapture log;
    SettingsStore::Reopen();
    EXPECT_EQ(log.Find(LogLevel::Error, "restored the last good copy").size(), 1u);
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 70);
    EXPECT_TRUE(SettingsStore::TakeRestoredNotice());
    EXPECT_TRUE(fs::exists(Db().string() + ".last-good")) << "the copy stays for the next time";
}

TEST_F(SettingsStoreTest, AWriteThatMissesTheDiskIsReportedKeptAndRetried) {
    // SQLite chooses its file layer when a database is opened, so the Reopen has to follow for the
    // store to run on this one.
    testing::FullDiskVfs vfs;
    SettingsStore::Reopen();
    ASSERT_TRUE(SettingsStore::SetInt("Coins", 1));

    LogCapture log;
    // The switch is static and outlives the test, so it has to be off again at the end.
    testing::FullDiskVfs::full = true;
    EXPECT_FALSE(SettingsStore::SetInt("Coins", 2)) << "the write did not reach the disk";
    EXPECT_FALSE(SettingsStore::SetInt("Level0Stars", 3));
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 2) << "the run goes on with the value";
    // Coins and Level0Stars are waiting; the 1 stored for Coins earlier is on the disk but out of
    // date.
    EXPECT_EQ(SettingsStore::UnsavedCount(), 2u);
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_FALSE(SettingsStore::RetryUnsaved());
    EXPECT_GE(log.Find(LogLevel::Error, "'Coins'", "written again later").size(), 1u);

    testing::FullDiskVfs::full = false;
    // Once there is room, one retry writes both values and empties the list.
    EXPECT_TRUE(SettingsStore::RetryUnsaved());
    EXPECT_EQ(SettingsStore::UnsavedCount(), 0u);
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 2);
    EXPECT_EQ(SettingsStore::GetInt("Level0Stars"), 3);

    // A later write that succeeds takes the waiting ones with it.
    testing::FullDiskVfs::full = true;
    SettingsStore::SetInt("Coins", 9);
    testing::FullDiskVfs::full = false;
    // Nothing asks for a retry here: writing TD takes the waiting 9 for Coins with it.
    EXPECT_TRUE(SettingsStore::SetInt("TD", 1));
    SettingsStore::Reopen();
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 9);
}

TEST_F(SettingsStoreTest, StoredValuesOutsideTheirRangeReadAsTheNearestBound) {
    // Stored while no ranges are set, so -50 and 9 reach the file as they are.
    SettingsStore::SetInt("Coins", -50);
    SettingsStore::SetInt("Level0Stars", 9);
    SettingsStore::SetInt("Free", 1000000);
    SettingsStore::Close();
    LogCapture log;
    // The function gives the bounds for a key, both ends included, or nullopt for a key that may
    // hold any value.
    SettingsStore::SetRanges([](std::string_view key) -> std::optional<std::pair<int, int>> {
        if (key == "Coins") return std::pair{0, INT_MAX};
        if (key.ends_with("Stars")) return std::pair{0, 3};
        return std::nullopt;
    });
    SettingsStore::Reopen();
    // -50 lies below 0..INT_MAX and reads as 0; 9 lies above 0..3 and reads as 3. Free has no
    // range and keeps its value.
    EXPECT_EQ(SettingsStore::GetInt("Coins"), 0);
    EXPECT_EQ(SettingsStore::GetInt("Level0Stars"), 3);
    EXPECT_EQ(SettingsStore::GetInt("Free"), 1000000);
    EXPECT_EQ(log.Find(LogLevel::Warning, "'Level0Stars'", "outside 0..3").size(), 1u);
    // The ranges belong to the whole process, so they are taken away again before the next test.
    SettingsStore::SetRanges(nullptr);
}

TEST_F(SettingsStoreTest, AHugeKeyIsCutInTheLog) {
    testing::FullDiskVfs vfs;
    SettingsStore::Reopen();
    testing::FullDiskVfs::full = true;
    LogCapture log;
    // The write fails on the full disk, which makes the store put the key into an error message.
    SettingsStore::SetInt(std::string(20000, 'k'), 1);
    testing::FullDiskVfs::full = false;
    ASSERT_GE(log.Count(LogLevel::Error), 1u);
    for (const auto& line : log.Lines())
        EXPECT_LT(line.text.size(), 1000u) << "the log repeats the whole key";
    // The cut message still gives the full length, so it is clear that the key shown is not
    // complete.
    EXPECT_GE(log.Find(LogLevel::Error, "(20000 bytes)").size(), 1u);
}

}  // namespace
}  // namespace cab
