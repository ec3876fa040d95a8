/*
 * Checks where the data folder is, which names may be used in it, and that writing a file leaves
 * either the old or the new content. The first tests steer DataFolder through the override and
 * three environment variables, which the fixture saves and restores because they belong to the
 * whole process. The later ones call Files directly on paths below `root_`, a scratch folder made
 * anew for each test. Failures are provoked with real means, such as a folder in the way, a
 * file-size limit or a torn line, and the tests then look at what is left on disk.
 */
#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace cab {
namespace {

namespace fs = std::filesystem;

// Saves and restores the variables and the override that choose the folder.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are copied because a later setenv may invalidate the pointer getenv returned.
        // An unset variable is kept as nullopt, so TearDown can unset it again instead of leaving
        // it empty.
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // The process id keeps test processes that run side by side apart; the removal clears what
        // an earlier process with the same id may have left.
        root_ = fs::path(::testing::TempDir()) / ("datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        DataFolder::SetOverride(std::nullopt);
        // Values are matched to names by index, so `saved_` has to be filled in the order of
        // `kVars`.
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        fs::remove_all(root_);
    }
    // No value unsets the variable, which is a different case from an empty one. The 1 lets setenv
    // overwrite a value that is already there.
    static void Set(const char* name, const std::optional<fs::path>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    static constexpr const char* kVars[] = {"CABINORA_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
    fs::path root_;
};

TEST_F(DataFolderTest, ChoosesByPrecedenceAndCreatesTheFolder) {
    struct Case {
        const char* name;
        bool override;
        bool dataDir;
        std::optional<std::string> xdg;  // relative to root_ when it does not start with '/'
        fs::path expected;               // relative to root_
    };
    // The first four rows take the sources away one by one, from the override down to HOME, so
    // each shows the next in line. In the last two XDG_DATA_HOME is set but unusable, and the
    // choice falls through to HOME.
    const Case cases[] = {
        {"override wins over everything", true, true, "xdg", "override"},
        {"CABINORA_DATA_DIR next", false, true, "xdg", "data"},
        {"then XDG_DATA_HOME/cabinora", false, false, "xdg", "xdg/cabinora"},
        {"then ~/.local/share/cabinora", false, false, std::nullopt, "home/.local/share/cabinora"},
        {"empty XDG_DATA_HOME is ignored", false, false, "", "home/.local/share/cabinora"},
        {"relative XDG_DATA_HOME is ignored", false, false, "relative/xdg", "home/.local/share/cabinora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped for each row, so the folder found below must have been created by Path() in this
        // round.
        fs::remove_all(root_);
        DataFolder::SetOverride(c.override ? std::optional<fs::path>(root_ / "override") : std::nullopt);
        Set("CABINORA_DATA_DIR", c.dataDir ? std::optional<fs::path>(root_ / "data") : std::nullopt);
        // The empty and the relative value are set as they stand, because their form is what is
        // tested. Others get `root_` in front, so "xdg" becomes an absolute path.
        if (!c.xdg)
            unsetenv("XDG_DATA_HOME");
        else if (c.xdg->empty() || c.xdg->front() == 'r')
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            setenv("XDG_DATA_HOME", (root_ / *c.xdg).c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);

        fs::path folder = DataFolder::Path();
        EXPECT_EQ(folder, root_ / c.expected);
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST_F(DataFolderTest, GenerationMovesOnlyWhenTheFolderDoes) {
    DataFolder::SetOverride(root_ / "a");
    // Path() settles the folder before the generation is noted, so its first use is not counted as
    // a move.
    DataFolder::Path();
    auto before = DataFolder::Generation();
    DataFolder::SetOverride(root_ / "a");
    DataFolder::Path();
    EXPECT_EQ(DataFolder::Generation(), before) << "same folder: nothing needs reopening";
    DataFolder::SetOverride(root_ / "b");
    // Path() is not called after the second override, so the change has to show in Generation() at
    // once. The test asks for a different number, not for a larger one.
    EXPECT_NE(DataFolder::Generation(), before);
}

TEST_F(DataFolderTest, ResolveKeepsNamesInsideTheFolder) {
    DataFolder::SetOverride(root_ / "d");
    const fs::path folder = DataFolder::Path();
    struct Case {
        const char* name;
        const char* expected;  // relative to the folder
    };
    // One leading slash is dropped and dot parts are worked out: "a/../b" goes into a and out
    // again, which leaves b. Three dots have no special meaning and stay a plain name.
    const Case accepted[] = {
        {"EventLog.txt", "EventLog.txt"},
        {"/EventLog.txt", "EventLog.txt"},
        {"sub/file.txt", "sub/file.txt"},
        {"./a", "a"},
        {"a/../b", "b"},
        {"...", "..."},
        {"name with spaces", "name with spaces"},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFolder::Resolve(c.name), folder / c.expected);
    }

    // What counts is where the name ends up: "a/.." is the folder itself and "a/../../x" lies
    // above it, so both are refused although they begin with a plain name. The last entry gives
    // its length of 3 to keep the NUL, at which a system call would cut the name down to "a".
    const std::string refused[] = {"",      "/", "..",   "../x",      "a/../../x",           "//etc/passwd",
                                   "/../x", ".", "a/..", "sub/../..", std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DataFolder::Resolve(name), std::invalid_argument);
    }
}

TEST_F(DataFolderTest, ReplaceAtomicallyReplacesContentAndLeavesNoTemporary) {
    fs::path file = root_ / "save" / "InventoryItemsDB";
    // The "save" folder does not exist yet, so the replace has to create it as well.
    Files::ReplaceAtomically(file, "first");
    EXPECT_EQ(Files::Read(file), "first");
    ::chmod(file.c_str(), 0640);

    // One megabyte (1 << 20 bytes) with a different last byte, so content that is cut short or
    // loses its end does not compare equal.
    std::string big(1 << 20, 'x');
    big.back() = 'y';
    Files::ReplaceAtomically(file, big);
    EXPECT_EQ(Files::Read(file), big);
    // Mode 0640 is read and write for the owner and read for the group. The new content arrives as
    // a new file, which would bring permissions of its own if the old ones were not carried over.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a replaced file keeps its permissions";

    Files::ReplaceAtomically(file, "");
    EXPECT_EQ(Files::Read(file), "");

    std::vector<std::string> names;
    // A temporary file left beside the target would show up as a second name.
    for (auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"InventoryItemsDB"});
}

TEST_F(DataFolderTest, FailedReplaceKeepsTheOldContentAndNamesThePath) {
    fs::path file = root_ / "keep.xml";
    Files::ReplaceAtomically(file, "old");
    // A folder in the way of the rename: the write succeeds, the rename cannot.
    fs::path blocked = root_ / "blocked";
    fs::create_directories(blocked / "inside");
    try {
        Files::ReplaceAtomically(blocked, "new");
        FAIL() << "replacing a folder must fail";
    } catch (const std::runtime_error& e) {
        // The message must name the target the caller asked for, so a log entry shows which file
        // was not saved.
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(Files::Read(file), "old");
    // The iterator does not descend, so the two entries are keep.xml and the blocked folder;
    // "inside" is not counted.
    size_t count = 0;
    for (auto& entry : fs::directory_iterator(root_)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 2u) << "no temporary is left behind after a failure";
}

TEST_F(DataFolderTest, FileOperations) {
    fs::path file = root_ / "nested" / "EventLog.txt";
    EXPECT_FALSE(Files::Exists(file));
    // The "nested" folder is missing too, so Create has to make it before the file.
    Files::Create(file);
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::Read(file), "");

    Files::Append(file, "one\n");
    Files::Append(file, "two\n");
    EXPECT_EQ(Files::Read(file), "one\ntwo\n");

    Files::Truncate(file);
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::Read(file), "");

    Files::Delete(file);
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_NO_THROW(Files::Delete(file)) << "deleting a missing file is fine";

    try {
        Files::Read(file);
        FAIL() << "reading a missing file must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// A disk that fills up in the middle of a line: the file-size limit stops the write part-way, as
// a full disk does.
TEST_F(DataFolderTest, AnAppendIsWholeOrNotAtAll) {
    fs::path file = root_ / "analytics" / "ads.jsonl";
    fs::create_directories(file.parent_path());
    Files::Append(file, "{\"first\":1}\n");
    const auto before = fs::file_size(file);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that Append can report.
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    // The copy keeps the hard limit and lowers the soft one, so the old value can be set again
    // without privileges.
    struct rlimit small = saved;
    // The first line is 12 bytes long, so the limit is 17 and five bytes of the second line still
    // fit before the write stops.
    small.rlim_cur = before + 5;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(Files::Append(file, "{\"second\":2, \"padding\":\"" + std::string(200, 'x') + "\"}\n"),
                 std::runtime_error);
    // The limit holds for the whole process, so it is lifted before anything else is written.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, previous);
    // The size must be back at 12: the bytes that did get in have been cut off again.
    EXPECT_EQ(fs::file_size(file), before) << "no half line is left";

    Files::Append(file, "{\"third\":3}\n");
    EXPECT_EQ(Files::Read(file), "{\"first\":1}\n{\"third\":3}\n");
}

TEST_F(DataFolderTest, ALineTornByACrashIsDroppedBeforeTheNextOne) {
    fs::path file = root_ / "EventLog.txt";
    Files::Create(file);
    Files::Append(file, "whole\n");
    {
        // Written past Files::Append, which would not leave half a line. The block closes the
        // stream, so the bytes are in the file before the next append.
        std::ofstream torn(file, std::ios::app);
        torn << "half a li";
    }
    // The fragment has no newline at its end, which marks it as torn: the file is cut back to the
    // last newline before "next" is added.
    Files::Append(file, "next\n");
    EXPECT_EQ(Files::Read(file), "whole\nnext\n");
}

TEST_F(DataFolderTest, ReadTakesOnlyRegularFilesOfBoundedSize) {
    fs::path big = root_ / "big";
    fs::create_directories(root_);
    // The unnamed stream is closed at the end of the statement, so all 2000 bytes are there when
    // Read looks at the file.
    std::ofstream(big) << std::string(2000, 'b');
    try {
        Files::Read(big, 1000);
        FAIL() << "a file over the limit was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(big.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("1000 bytes allowed"), std::string::npos) << e.what();
    }
    // The limit is inclusive: 2000 bytes pass a limit of 2000.
    EXPECT_EQ(Files::Read(big, 2000).size(), 2000u);

    // A file that never ends, and a folder.
    fs::path endless = root_ / "endless";
    // Reading /dev/zero to its end would not return, so the kind of file has to be checked before
    // the content is read.
    fs::create_symlink("/dev/zero", endless);
    for (const fs::path& p : {endless, root_}) {
        try {
            Files::Read(p);
            FAIL() << p << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cab
