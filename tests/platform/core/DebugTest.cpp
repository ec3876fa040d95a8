/*
 * Follows log lines from Debug to the places they end up: the run log file, listeners, the event
 * stream and the console. Debug's listeners, console level and data folder override are shared by
 * the whole process, so a test that changes them puts them back before it ends. File checks search
 * for a line instead of comparing the whole file, because the run log may hold lines from earlier
 * tests. The last test covers RichText, which turns colour and bold markup into plain text or
 * terminal codes.
 */
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/LogCapture.h"
#include "platform/core/EventStream.h"
#include "platform/core/RichText.h"
#include "platform/io/DataFolder.h"

namespace cab {
namespace {

namespace fs = std::filesystem;

// Resolves the path on each call, so the result follows whatever data folder override is in force
// at that moment.
std::string RunLog() {
    return Files::Read(DataFolder::Resolve("run.log"));
}

TEST(DebugTest, RichTextLineIsKeptExactlyInTheRunLogListenersAndEventStream) {
    // The braces and the percent sign would be altered if the line were ever used as a format
    // string; the markup would be lost if it were stripped before reaching the file.
    const std::string line =
        "<color=purple>****TIMER****TimerExpired****TIMER****</color> {} 100% <b>bold</b>";
    std::vector<nlohmann::json> events;
    int sink = EventStream::AddSink([&](const nlohmann::json& e) { events.push_back(e); });
    LogCapture log;

    Debug::LogError(line);
    // Removed before the checks, so that the sink's reference to the local list is not used any
    // longer than needed.
    EventStream::RemoveSink(sink);

    std::string file = RunLog();
    EXPECT_NE(file.find("[error] " + line + "\n"), std::string::npos) << file;
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, line);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (nlohmann::json{{"type", "log"}, {"level", "error"}, {"text", line}}));
}

TEST(DebugTest, LevelsReachFileAndListeners) {
    LogCapture log;
    Debug::Log("plain line");
    Debug::LogWarning("careful line");
    Debug::LogError("broken line");
    std::string file = RunLog();
    EXPECT_NE(file.find("[info] plain line\n"), std::string::npos);
    EXPECT_NE(file.find("[warning] careful line\n"), std::string::npos);
    EXPECT_NE(file.find("[error] broken line\n"), std::string::npos);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
}

TEST(DebugTest, RemovedListenerIsNotCalledAgainAndMayRemoveItselfWhileCalled) {
    int calls = 0;
    int handle = Debug::AddListener([&](LogLevel, const std::string&) { ++calls; });
    Debug::Log("one");
    Debug::RemoveListener(handle);
    Debug::Log("two");
    EXPECT_EQ(calls, 1);

    int selfCalls = 0;
    // Declared before the lambda, which captures it by reference and reads the handle only when
    // called, after the assignment below has filled it in.
    int self = 0;
    self = Debug::AddListener([&](LogLevel, const std::string&) {
        ++selfCalls;
        Debug::RemoveListener(self);
        Debug::Log("logged from a listener");  // must neither deadlock nor loop
    });
    // "three" calls the listener once; it removes itself before logging, so neither its own nested
    // line nor "four" reaches it and the count stays at 1.
    Debug::Log("three");
    Debug::Log("four");
    EXPECT_EQ(selfCalls, 1);
}

TEST(DebugTest, ThrowingListenerDoesNotStopTheOthers) {
    // Registered before the capture, so the capture has to receive the line although an earlier
    // listener threw.
    int h =
        Debug::AddListener([](LogLevel, const std::string&) { throw std::runtime_error("listener bug"); });
    LogCapture log;
    EXPECT_NO_THROW(Debug::Log("still delivered"));
    Debug::RemoveListener(h);
    // Exactly one line: the listener's failure must not show up as a further line for the others.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(DebugTest, RunLogFollowsTheDataFolder) {
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal below clears what an earlier run with the same id may have left.
    fs::path folder = fs::path(::testing::TempDir()) / ("debug-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    DataFolder::SetOverride(folder);
    Debug::Log("in the new folder");
    // Lifting the override sends the next line to the usual folder again, and the checks look both
    // ways: the line is in the usual log and not in the moved one.
    DataFolder::SetOverride(std::nullopt);
    Debug::Log("back in the old folder");

    std::string moved = Files::Read(folder / "run.log");
    EXPECT_NE(moved.find("in the new folder"), std::string::npos);
    EXPECT_EQ(moved.find("back in the old folder"), std::string::npos);
    EXPECT_NE(RunLog().find("back in the old folder"), std::string::npos);
    fs::remove_all(folder);
}

// The console shows warnings and errors by default and every line when asked; the run log keeps
// every line whatever the console shows.
TEST(DebugTest, TheConsoleShowsItsLevelAndUpWhileTheRunLogKeepsEveryLine) {
    // Asserted, not just expected, because the first two lines below are logged without setting a
    // level.
    ASSERT_EQ(Debug::ConsoleLevel(), LogLevel::Warning) << "the default (unless CABINORA_LOG_LEVEL is set)";
    ::testing::internal::CaptureStderr();
    Debug::Log("quiet info line");
    Debug::LogWarning("loud warning line");
    Debug::SetConsoleLevel(LogLevel::Info);
    Debug::Log("verbose info line");
    Debug::SetConsoleLevel(LogLevel::Error);
    Debug::LogWarning("hidden warning line");
    Debug::LogError("shown error line");
    // Puts back the level the test started with, since it outlives this test.
    Debug::SetConsoleLevel(LogLevel::Warning);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("quiet info line"), std::string::npos);
    EXPECT_NE(console.find("loud warning line"), std::string::npos);
    EXPECT_NE(console.find("verbose info line"), std::string::npos);
    EXPECT_EQ(console.find("hidden warning line"), std::string::npos);
    EXPECT_NE(console.find("shown error line"), std::string::npos);
    const std::string file = RunLog();
    for (const char* line :
         {"quiet info line", "loud warning line", "hidden warning line", "shown error line"})
        EXPECT_NE(file.find(line), std::string::npos) << line;

    // Starts at Error so that both successful parses have to change it. Parsing ignores case for
    // "INFO" and takes the short form "warn".
    LogLevel level = LogLevel::Error;
    EXPECT_TRUE(Debug::ParseLevel("INFO", level));
    EXPECT_EQ(level, LogLevel::Info);
    EXPECT_TRUE(Debug::ParseLevel("warn", level));
    EXPECT_EQ(level, LogLevel::Warning);
    EXPECT_FALSE(Debug::ParseLevel("chatty", level));
}

TEST(DebugTest, ConcurrentLoggingKeepsWholeLines) {
    // Keeps 400 lines off the test output; switched on again once the workers have been joined.
    Debug::SetConsoleEnabled(false);
    LogCapture log;
    constexpr int kThreads = 4, kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // kLines needs no capture: it is a constexpr whose value alone is read here.
            for (int i = 0; i < kLines; ++i)
                Debug::Log("<color=green>worker " + std::to_string(t) + " line " + std::to_string(i) +
                           "</color>");
        });
    for (auto& th : threads) th.join();
    Debug::SetConsoleEnabled(true);
    // The product is 400 and a constant expression, which is why the braces accept the change from
    // int to size_t.
    EXPECT_EQ(log.Lines().size(), size_t{kThreads * kLines});
    std::string file = RunLog();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_NE(file.find("] <color=green>worker " + std::to_string(t) + " line 99</color>\n"),
                  std::string::npos);
}

TEST(RichTextTest, StripAndAnsi) {
    struct Case {
        const char* text;
        const char* stripped;
        const char* ansi;
    };
    // ANSI has one reset for everything, so closing a tag writes the reset and then opens again
    // what is still active: after blue "b" closes inside red, the output is reset, red, "c". This
    // also copes with crossed tags, where green survives the closing of bold. Hex FF8000 becomes
    // 255;128;0. An unknown colour writes no opening code but its closing tag still writes a
    // reset, an unclosed tag is reset at the end, and a stray closing tag is dropped.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"<color=red>!!!ERROR!!!x!!!ERROR!!!</color>", "!!!ERROR!!!x!!!ERROR!!!",
         "\x1b[31m!!!ERROR!!!x!!!ERROR!!!\x1b[0m"},
        {"<b>bold</b> rest", "bold rest", "\x1b[1mbold\x1b[0m rest"},
        {"<color=red>a<color=blue>b</color>c</color>", "abc", "\x1b[31ma\x1b[34mb\x1b[0m\x1b[31mc\x1b[0m"},
        {"<b><color=green>x</b>y</color>", "xy", "\x1b[1m\x1b[32mx\x1b[0m\x1b[32my\x1b[0m"},
        {"<color=#FF8000>hex</color>", "hex", "\x1b[38;2;255;128;0mhex\x1b[0m"},
        {"<COLOR=\"Yellow\">q</COLOR>", "q", "\x1b[33mq\x1b[0m"},
        {"<color=nosuch>kept</color>", "kept", "kept\x1b[0m"},
        // Not markup: stays as written.
        {"a < b > c", "a < b > c", "a < b > c"},
        {"[MANAGER]<TimeManager> <color=> <color=red", "[MANAGER]<TimeManager> <color=> <color=red",
         "[MANAGER]<TimeManager> <color=> <color=red"},
        {"<color=red>unclosed", "unclosed", "\x1b[31munclosed\x1b[0m"},
        {"stray</color>", "stray", "stray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Strip(c.text), c.stripped);
        EXPECT_EQ(RichText::ToAnsi(c.text), c.ansi);
    }
}

}  // namespace
}  // namespace cab
