/*
 * Checks that one log call puts the same line into the captured log and the log file, and that the
 * static switch stops both. The fixture turns the switch on and deletes the file before each test,
 * since both outlast a test.
 */
#include "foundation/Logger.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/XDebug.h"
#include "platform/LogCapture.h"
#include "platform/io/DataFolder.h"

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Logger::IsActivated = true;
        cab::Files::Delete(Logger::LogFilePath());
    }
    void TearDown() override { Logger::IsActivated = true; }
};

TEST_F(LoggerTest, LineCarriesTimeTypeNameAndMessageInLogAndFile) {
    cab::LogCapture log;
    ExtendedGameEngine::XDebug probe;
    Logger::Log(probe, "level started");
    // The first argument only supplies the type name, so 42 appears as int and its value is not
    // printed.
    Logger::Log(42, "second");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    std::regex shape(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\]ExtendedGameEngine::XDebug - level started)");
    // The whole line must match, so anything extra at either end fails.
    EXPECT_TRUE(std::regex_match(lines[0].text, shape)) << lines[0].text;
    EXPECT_EQ(cab::Files::Read(Logger::LogFilePath()), lines[0].text + "\n" + lines[1].text + "\n");
    EXPECT_NE(lines[1].text.find("]int - second"), std::string::npos);
    EXPECT_EQ(Logger::LogFilePath().filename(), "EventLog.txt");
    EXPECT_EQ(Logger::LogFilePath().parent_path(), cab::DataFolder::Path());
}

TEST_F(LoggerTest, SwitchedOffWritesNothingAnywhere) {
    cab::LogCapture log;
    Logger::IsActivated = false;
    Logger::Log(1, "dropped");
    EXPECT_TRUE(log.Lines().empty());
    // SetUp deleted the file, so a dropped message must not even create an empty one.
    EXPECT_FALSE(cab::Files::Exists(Logger::LogFilePath()));
}

}  // namespace
