// Input from outside that must be refused with a clear message, never crash or hang the game:
// protocol lines nested or sized without end, bad simulator options, settings errors at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <BuildPaths.h>

#include "AutomationHarness.h"
#include "platform/core/Json.h"

using cab::Json;

namespace {

// Nested(2) gives "[[1]]". An `inner` of "{}" adds one more level, as does the object that the
// callers put around the result.
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(HostileInput, DeeplyNestedRequestsAreRefusedAndTheServerGoesOn) {
    e2e::Harness h("Fixture");
    // The first line is far beyond the bound; the second has 65 arrays inside one object, 66
    // levels, just past it.
    for (const std::string& line : {R"({"cmd": "scene", "id": )" + Nested(48000) + "}",
                                    R"({"cmd": "scene", "extra": )" + Nested(65) + "}"}) {
        Json r = h.Send(line);
        EXPECT_EQ(r["ok"], false);
        EXPECT_NE(r["error"].get<std::string>().find("nested deeper than 64"), std::string::npos)
            << r["error"];
    }
    // 60 arrays and the enclosing object make 61 levels. The same harness is used on purpose: it
    // has to answer after both refusals.
    Json fine = h.Send(R"({"cmd": "scene", "id": )" + Nested(60) + "}");
    EXPECT_EQ(fine["ok"], true) << "nesting within the bound is served";
    EXPECT_EQ(h.Send(std::string(R"({"cmd": "scene"})"))["ok"], true);
}

TEST(HostileInput, ALineThatNeverEndsIsRefusedByLength) {
    std::string dir = e2e::TempDir("long-line");
    std::string script = dir + "/requests.jsonl";
    {
        std::ofstream f(script);
        // 3 << 20 is 3145728 letters; the 25 characters before them and the 2 after give the
        // 3145755 bytes expected below, newline not counted.
        f << R"({"cmd": "scene", "pad": ")" << std::string(3 << 20, 'x') << "\"}\n";
        f << R"({"cmd": "scene"})"
          << "\n";
    }
    auto r = e2e::RunCabinora({"--headless", "--content", CABINORA_TEST_DATA, "--data-dir", dir + "/data",
                               "--scene", "Automation", "--script", script, "--quiet-events"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Two requests, two lines: the long one must be refused once, not piece by piece, and the
    // short one after it still answered.
    ASSERT_EQ(r.out.size(), 2u);
    EXPECT_NE(r.out[0].find("request line of 3145755 bytes refused"), std::string::npos)
        << r.out[0].substr(0, 200);
    EXPECT_NE(r.out[1].find("\"ok\":true"), std::string::npos);
    EXPECT_LT(r.err.size(), 100000u) << "the log does not repeat the line";
}

// Settings errors are found while the game starts, before any client listens: they still reach it.
TEST(HostileInput, SettingsErrorsAtStartReachTheAutomationClient) {
    std::string dir = e2e::TempDir("early-log");
    std::filesystem::create_directories(dir + "/data");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // program starts. Its folder has to exist by then, as a stream creates none.
    std::ofstream(dir + "/data/services.json") << R"({"ads": )" << Nested(100, "{}") << "}";
    std::string script = dir + "/requests.jsonl";
    std::ofstream(script) << R"({"cmd": "scene"})"
                          << "\n";
    // Unlike the test above, this run leaves out --quiet-events, since the error is looked for
    // among the event lines.
    auto r = e2e::RunCabinora({"--headless", "--content", CABINORA_TEST_DATA, "--data-dir", dir + "/data",
                               "--scene", "Automation", "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    bool seen = false;
    for (const auto& line : r.out)
        if (line.find("settings_error") != std::string::npos &&
            line.find("services.json") != std::string::npos &&
            line.find("nested deeper") != std::string::npos)
            seen = true;
    EXPECT_TRUE(seen) << "no settings error among the event lines";
}

TEST(HostileInput, SimulatorOptionsOutOfTheirRangeAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
    };
    // Comparisons with nan are false, so a check that only asks "below" or "above" would let it
    // through. 18446744073709551616 is 2^64, one more than 64 unsigned bits hold, and -1 would
    // wrap to a huge number if converted to unsigned.
    for (const Case& c :
         {Case{{"sim", "--skill", "nan"}, "--skill"}, Case{{"sim", "--skill", "inf"}, "--skill"},
          Case{{"sim", "--skill", "1.5"}, "--skill"}, Case{{"sim", "--seed", "-1"}, "--seed"},
          Case{{"sim", "--seed", "18446744073709551616"}, "--seed"},
          Case{{"sim-flight", "--level", "0", "--data-dir", "/tmp/x", "--skill", "nan"}, "--skill"},
          Case{{"sim-flight", "--level", "0", "--data-dir", "/tmp/x", "--seed", "-1"}, "--seed"},
          Case{{"--headless", "--seed", "-1"}, "--seed"}}) {
        auto r = e2e::RunCabinora(c.args, 30);
        EXPECT_NE(r.exitCode, 0) << c.args[1] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        // The refused value has to be the last argument of each case, because back() is what is
        // searched for here.
        EXPECT_NE(r.err.find(c.args.back()), std::string::npos) << "the refusal shows the value: " << r.err;
    }
}

}  // namespace
