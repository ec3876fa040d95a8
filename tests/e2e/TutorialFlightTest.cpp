// The tutorial flight of the real content, played headless through the automation protocol by the
// cabinora program itself from an empty data folder: through the menus into the tutorial, the
// opening cut scene skipped, the steps to the hand-over to the first flight; and a crash in the
// middle of the tutorial, after which it starts again from its beginning.
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "FlightScript.h"
#include "GameProcess.h"

namespace gameflight {
namespace {

// Runs the game as a separate process on a data folder of the test's own and drives it with flight
// scripts and single requests. Start launches a process, Play runs a named script against it, and
// Value and Setting read back what the game holds. The folder is the link between processes: a
// second Start in the same test finds what the first one stored. The to_tutorial script has to
// come first on each process, since the later steps expect the game to be in the tutorial.
class TutorialFlight : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("CABINORA_DATA_DIR");
        // The test's name is part of the path, so the two tests can run side by side. The folder
        // is emptied here and not afterwards, which leaves the stderr files of the last run to
        // look at.
        std::filesystem::path p =
            std::filesystem::path(base ? base : "/tmp") /
            ("tutorial-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        dataDir = p.string();
    }
    // The tag names the stderr file, so a second process does not write over the first one's. A
    // failed start is recorded but does not stop the test.
    std::unique_ptr<GameProcess> Start(const std::string& tag) {
        auto game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--data-dir", dataDir, "--seed", "7"}, dataDir + "/" + tag + ".stderr");
        EXPECT_TRUE(game->running()) << "cannot start " << CABINORA_BINARY;
        return game;
    }
    // ASSERT_TRUE leaves only this function: after a failed script the test that called Play still
    // goes on to its next line.
    void Play(GameProcess& game, const std::string& script) {
        ScriptResult r = FlightScript::Load(script).Run(game, vars);
        ASSERT_TRUE(r.passed()) << r.message;
    }
    // A refused request is recorded as a failure and the test continues. A response with no
    // "value" comes back as null, so callers can compare the result without checking for it first.
    cab::Json Value(GameProcess& game, const cab::Json& request) {
        cab::Json r = game.Send(request);
        EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
        return r.contains("value") ? r["value"] : cab::Json();
    }
    cab::Json Setting(GameProcess& game, const std::string& key) {
        return Value(game, {{"cmd", "settings"}, {"key", key}});
    }

    std::string dataDir;
    std::map<std::string, cab::Json> vars;
};

TEST_F(TutorialFlight, FromAnEmptyDataFolderThroughTheMenusToTheFirstFlight) {
    auto game = Start("run");
    Play(*game, "to_tutorial");
    Play(*game, "tutorial");
    auto events = game->AnalyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "Tutorial_screen_opened"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "GamePlay_Level_1_Started"), events.end());
    // Both flags are set once the tutorial is flown to its end; the test below checks that
    // "TUTDone" is absent after a kill halfway.
    EXPECT_EQ(Setting(*game, "TD"), 1);
    EXPECT_EQ(Setting(*game, "TUTDone"), 1);
    EXPECT_EQ(game->Quit(), 0);
}

// The inner block ends the first process before the second one opens the same folder. Kill gives
// the game no orderly quit, so the second run has only what was already stored.
TEST_F(TutorialFlight, KilledInTheMiddleItStartsAgainAtTheTutorialsStartWithNothingHalfDone) {
    {
        auto game = Start("first");
        Play(*game, "to_tutorial");
        Value(*game, {{"cmd", "tick"}, {"n", 2}});
        Value(*game, {{"cmd", "click"}, {"path", "CutSceneUI/Skip"}});
        Value(*game, {{"cmd", "click"}, {"path", "Dialogue/Panel/Skip"}});
        // On to the galley step, which freezes the cabin at its message.
        Value(*game, {{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0.25}});
        // An axis holds its value over the ticks that follow, so each walk is set, ticked for 60
        // and then put back to 0; otherwise the attendant would still be walking in the later
        // steps.
        Value(*game, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
        Value(*game, {{"cmd", "tick"}, {"n", 60}});
        Value(*game, {{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0}});
        Value(*game, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
        Value(*game, {{"cmd", "move"}, {"path", "Attendant"}, {"position", {0.22, 0, 0.4}}});
        Value(*game, {{"cmd", "axis"}, {"name", "Horizontal2"}, {"value", 0.3}});
        Value(*game, {{"cmd", "axis"}, {"name", "Vertical2"}, {"value", 0.2}});
        Value(*game, {{"cmd", "tick"}, {"n", 60}});
        Value(*game, {{"cmd", "axis"}, {"name", "Horizontal2"}, {"value", 0}});
        Value(*game, {{"cmd", "axis"}, {"name", "Vertical2"}, {"value", 0}});
        Value(*game, {{"cmd", "tick"}, {"n", 120}});
        // Placed directly at the spot instead of walked there, so reaching the step does not
        // depend on steering; the ticks after it give the tutorial time to react.
        Value(*game, {{"cmd", "move"}, {"path", "Attendant"}, {"position", {0, 0, 2.55}}});
        Value(*game, {{"cmd", "tick"}, {"n", 180}});
        // Fatal, because a freeze or a kill at any other step would not test what this block is
        // about.
        ASSERT_EQ(Value(*game, {{"cmd", "get"},
                                {"path", "Managers/Tutorial"},
                                {"component", "TUTManager"},
                                {"field", "CurrentElement"}}),
                  3);
        // Both readings come after 30 ticks, so equal times mean the clock stood still between
        // them. The defaults differ, -1 and -2, so that a missing "time" in both fails instead of
        // matching.
        cab::Json before = game->Send({{"cmd", "tick"}, {"n", 30}});
        cab::Json after = game->Send({{"cmd", "tick"}, {"n", 30}});
        ASSERT_EQ(before.value("time", -1.0), after.value("time", -2.0)) << "frozen at the galley step";
        game->Kill();
    }
    auto game = Start("second");
    Play(*game, "to_tutorial");  // "TD" is not stored: Play flies the tutorial again
    EXPECT_TRUE(Setting(*game, "TUTDone").is_null());
    // The cut scene's flag outlived the kill although the tutorial's did not, so only the cut
    // scene is passed over this time.
    EXPECT_EQ(Setting(*game, "Cutscene"), 1);
    Value(*game, {{"cmd", "tick"}, {"n", 2}});
    EXPECT_EQ(Value(*game, {{"cmd", "get"},
                            {"path", "CutScene"},
                            {"component", "CutSceneManager"},
                            {"field", "currentState"}}),
              -1)
        << "the opening cut scene was seen: it is skipped";
    EXPECT_EQ(
        Value(*game, {{"cmd", "tree"}, {"path", "Dialogue/Panel"}, {"depth", 0}}).value("active", false),
        true)
        << "the briefing opens the tutorial again";
    // The first process was at element 3 when it was killed; -1 shows that this progress was not
    // carried over.
    EXPECT_EQ(Value(*game, {{"cmd", "get"},
                            {"path", "Managers/Tutorial"},
                            {"component", "TUTManager"},
                            {"field", "CurrentElement"}}),
              -1);
    // Here the defaults are equal, and a missing "time" still fails because 0 is not greater than
    // 0.
    cab::Json before = game->Send({{"cmd", "tick"}, {"n", 10}});
    cab::Json after = game->Send({{"cmd", "tick"}, {"n", 10}});
    EXPECT_GT(after.value("time", 0.0), before.value("time", 0.0)) << "no time scale 0 left over";
    EXPECT_EQ(game->Quit(), 0);
}

}  // namespace
}  // namespace gameflight
