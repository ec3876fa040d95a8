/*
 * Checks the text and level that the XDebug log calls produce, as caught by cab::LogCapture. A
 * table pairs each call with the exact line it must write and one loop runs them; a second test
 * calls XDebug::Colored directly for empty and blank input.
 */
#include "foundation/XDebug.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/LogCapture.h"

namespace {

struct LineCase {
    const char* name;
    // Held as a callable so that the call runs inside the loop, once that pass's LogCapture
    // exists, and not while the table is built.
    std::function<void()> write;
    cab::LogLevel level;
    const char* line;
};

// Every operation, in both forms: colour name, level, and the extender on both sides with
// nothing between the pieces.
TEST(XDebug, EveryOperationWritesItsColouredLineAtItsLevel) {
    const std::vector<LineCase> cases = {
        {"LogRed", [] { XDebug::LogRed("a"); }, cab::LogLevel::Info, "<color=red>a</color>"},
        {"LogRed2", [] { XDebug::LogRed("a", "**"); }, cab::LogLevel::Info, "<color=red>**a**</color>"},
        {"LogBlue", [] { XDebug::LogBlue("b"); }, cab::LogLevel::Info, "<color=blue>b</color>"},
        {"LogBlue2", [] { XDebug::LogBlue("b", "~"); }, cab::LogLevel::Info, "<color=blue>~b~</color>"},
        {"LogYellow", [] { XDebug::LogYellow("c"); }, cab::LogLevel::Info, "<color=yellow>c</color>"},
        {"LogYellow2", [] { XDebug::LogYellow("c", "[]"); }, cab::LogLevel::Info,
         "<color=yellow>[]c[]</color>"},
        {"LogGreen", [] { XDebug::LogGreen("d"); }, cab::LogLevel::Info, "<color=green>d</color>"},
        {"LogGreen2", [] { XDebug::LogGreen("d", "--"); }, cab::LogLevel::Info, "<color=green>--d--</color>"},
        {"ManagerLog", [] { XDebug::ManagerLog("e"); }, cab::LogLevel::Info, "<color=purple>e</color>"},
        {"ManagerLog2", [] { XDebug::ManagerLog("TimerExpired", "****TIMER****"); }, cab::LogLevel::Info,
         "<color=purple>****TIMER****TimerExpired****TIMER****</color>"},
        {"LogErrorRed", [] { XDebug::LogErrorRed("f"); }, cab::LogLevel::Error, "<color=red>f</color>"},
        {"LogErrorRed2", [] { ExtendedGameEngine::XDebug::LogErrorRed("f", "!!!ERROR!!!"); },
         cab::LogLevel::Error, "<color=red>!!!ERROR!!!f!!!ERROR!!!</color>"},
    };
    for (const auto& c : cases) {
        cab::LogCapture log;
        c.write();
        auto lines = log.Lines();
        // Stops the test here because the checks below index lines[0], which an empty list doesn't
        // have; two lines from one call fail too.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].text, c.line) << c.name;
        EXPECT_EQ(lines[0].level, c.level) << c.name;
    }
}

// Nothing is dropped or trimmed: the extender is written twice even around empty text, so "x"
// gives xx, and blanks survive.
TEST(XDebug, EmptyTextAndExtenderKeepTheShape) {
    EXPECT_EQ(XDebug::Colored("red", "", ""), "<color=red></color>");
    EXPECT_EQ(XDebug::Colored("red", "", "x"), "<color=red>xx</color>");
    EXPECT_EQ(XDebug::Colored("red", "a b", " "), "<color=red> a b </color>");
}

}  // namespace
