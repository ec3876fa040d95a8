// Flights of the real content, played headless through the automation protocol by the cabinora
// program itself, each with a fresh data folder: one order's road, a whole flight to its
// completion, a flight left alone, and a crash in the middle of a flight.
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FlightScript.h"
#include "GameProcess.h"

namespace gameflight {
namespace {

using Vars = std::map<std::string, cab::Json>;

std::string FreshDir(const std::string& name) {
    const char* base = std::getenv("CABINORA_DATA_DIR");
    std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") / ("flight-" + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

class GameFlight : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // CABINORA_FLIGHT_KEEP=DIR keeps each test's data folder (saves, the game's log) under DIR.
    void TearDown() override {
        if (const char* keep = std::getenv("CABINORA_FLIGHT_KEEP")) {
            std::filesystem::path to =
                std::filesystem::path(keep) / std::filesystem::path(dataDir).filename();
            std::error_code ec;
            std::filesystem::remove_all(to, ec);
            std::filesystem::create_directories(to.parent_path(), ec);
            std::filesystem::copy(dataDir, to, std::filesystem::copy_options::recursive, ec);
        }
    }

    std::unique_ptr<GameProcess> Start(const std::string& tag = "run") {
        auto game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--data-dir", dataDir, "--seed", "7"}, dataDir + "/" + tag + ".stderr");
        EXPECT_TRUE(game->running()) << "cannot start " << CABINORA_BINARY;
        return game;
    }

    // Runs a script; a failure or a timeout fails the test with the script's own message.
    void Play(GameProcess& game, const std::string& script) {
        ScriptResult r = FlightScript::Load(script).Run(game, vars);
        ASSERT_TRUE(r.passed()) << r.message;
    }
    ScriptResult TryPlay(GameProcess& game, const std::string& script) {
        return FlightScript::Load(script).Run(game, vars);
    }

    cab::Json Value(GameProcess& game, const cab::Json& request) {
        cab::Json r = game.Send(request);
        EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
        return r.contains("value") ? r["value"] : cab::Json();
    }
    cab::Json Setting(GameProcess& game, const std::string& key) {
        return Value(game, {{"cmd", "settings"}, {"key", key}, {"default", 0}});
    }
    cab::Json Field(GameProcess& game, const std::string& path, const std::string& component,
                    const std::string& field) {
        return Value(game, {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    }
    bool Active(GameProcess& game, const std::string& path) {
        cab::Json v = Value(game, {{"cmd", "tree"}, {"path", path}, {"depth", 0}});
        return v.is_object() && v.value("activeInHierarchy", false);
    }
    float FlightTimeLeft(GameProcess& game) {
        return Field(game, "Managers/FlightClock", "FlightTimeManager", "timer.timer").get<float>();
    }
    bool ResultShown(GameProcess& game) {
        return Active(game, "Overlay/PanelParent/LevelCompletePanel") ||
               Active(game, "Overlay/PanelParent/LevelFailPanel");
    }
    // Ticks until a result panel is up, at most `seconds` of game time. An offer of extra time
    // for a video (when one is ready) is declined.
    void WaitForResult(GameProcess& game, int seconds) {
        for (int waited = 0; waited < seconds * 60 && !ResultShown(game); waited += 60) {
            if (Active(game, "Overlay/VideoPanel"))
                Value(game, {{"cmd", "click"}, {"path", "Overlay/VideoPanel/Card/NoThanks"}});
            Value(game, {{"cmd", "tick"}, {"n", 60}});
        }
        ASSERT_TRUE(ResultShown(game)) << "no result panel after " << seconds << " s of flight";
    }
    // Serves calls until the flight clock is nearly out or nobody calls any more. An order taken
    // on the way (both passengers of a row call, the attendant takes both) is served first.
    int ServeTheFlight(GameProcess& game) {
        int served = 0;
        while (FlightTimeLeft(game) > 15 && !ResultShown(game)) {
            // A served passenger's trigger stays armed until its reset a second later: only a
            // passenger still waiting for its order (state 2) counts.
            std::string waiting;
            cab::Json armed = game.Send({{"cmd", "find"}, {"name", "ServeTrigger"}});
            for (const cab::Json& path : armed.value("paths", cab::Json::array())) {
                std::string seat = path.get<std::string>().substr(0, path.get<std::string>().rfind('/'));
                if (Field(game, seat + "/Passenger", "CustomerBehavior", "CurrentStateID") == 2)
                    waiting = seat;
            }
            if (!waiting.empty()) {
                vars["seat"] = waiting;
            } else {
                ScriptResult call = TryPlay(game, "take_order");
                if (call.status == ScriptResult::Status::TimedOut) break;  // every order is served
                EXPECT_TRUE(call.passed()) << call.message;
                if (!call.passed()) break;
            }
            ScriptResult serve = TryPlay(game, "serve_order");
            EXPECT_TRUE(serve.passed()) << serve.message;
            if (!serve.passed()) break;
            ++served;
        }
        return served;
    }
    static bool Has(const std::vector<std::string>& events, const std::string& name) {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    static std::string List(const std::vector<std::string>& events) {
        std::string s;
        for (auto& e : events) s += e + " ";
        return s;
    }

    std::string dataDir;
    Vars vars{{"level", 0}};
};

// One order's road: a call, the order taken at the seat, the item prepared in the galley and
// carried back, the serve button pressed; the meter and the coins move.
TEST_F(GameFlight, OneOrderFromCallToServe) {
    auto game = Start();
    Play(*game, "boot");
    Play(*game, "start_flight");
    Play(*game, "take_order");
    Play(*game, "serve_order");

    EXPECT_GT(vars["satisfactionAfter"].get<float>() +
                  (vars["panic"].get<float>() - vars["panicAfter"].get<float>()),
              vars["satisfaction"].get<float>())
        << "the meter did not move towards satisfaction";
    int coins = Setting(*game, "Coins").get<int>();
    EXPECT_GT(coins, vars["coins"].get<int>());
    EXPECT_EQ(vars["coinText"], std::to_string(coins)) << "the coin label shows the stored balance";
    EXPECT_EQ(Setting(*game, "XPManager_CurrentXP"), 1) << "one experience point per served order";
    EXPECT_EQ(Field(*game, "Managers/Flow", "ObjectiveManager", "ServedOrderCount"), 1);
    EXPECT_EQ(Field(*game, "Managers/Flow", "ObjectiveManager", "CurrentTaskIndex"), 0)
        << "a serve is not a task";
    EXPECT_EQ(game->Quit(), 0);
}

// The first flight's conversation is typed when the attendant steps into the cabin, while the
// flight goes on.
TEST_F(GameFlight, FirstFlightOpensWithItsConversation) {
    auto game = Start();
    Play(*game, "boot");
    Play(*game, "start_flight");
    Play(*game, "conversation");
    std::string typed = vars["typed"].get<std::string>();
    EXPECT_FALSE(typed.empty());
    EXPECT_EQ(std::string("Purser: Welcome aboard!").rfind(typed, 0), 0u) << "typed so far: " << typed;
    EXPECT_FALSE(ResultShown(*game));
    EXPECT_EQ(game->Quit(), 0);
}

// A whole flight of level 0: every call served ticks off the flight's tasks one by one, and the
// last one ends the flight before its clock, completed with the stars of its calm cabin.
TEST_F(GameFlight, FullFlightOfLevel0EndsCompletedWithStars) {
    auto game = Start();
    Play(*game, "boot");
    Play(*game, "start_flight");
    const std::string tasks = "Levels/Level0/Brief/Card/Task";
    const int taskCount =
        int(Field(*game, "Managers/Flow", "ObjectiveManager", "_levelObjectives.0.SubTaskCount").size());
    ASSERT_GE(taskCount, 2);
    for (int k = 1; k <= taskCount; ++k)
        EXPECT_FALSE(Active(*game, tasks + std::to_string(k) + "/Done"))
            << "task " << k << " done at the start";
    int served = ServeTheFlight(*game);
    EXPECT_GE(served, Field(*game, "Managers/Meter", "PSMeterManagement", "TotalObjectiveCount").get<int>())
        << "level 0 has enough calls for its serve count";
    WaitForResult(*game, 200);

    EXPECT_TRUE(Active(*game, "Overlay/PanelParent/LevelCompletePanel"));
    EXPECT_GT(FlightTimeLeft(*game), 0.0f) << "the last task ends the flight, not its clock";
    for (int k = 1; k <= taskCount; ++k)
        EXPECT_TRUE(Active(*game, tasks + std::to_string(k) + "/Done")) << "task " << k << " not ticked off";
    EXPECT_FALSE(Active(*game, "Overlay/PanelParent/LevelFailPanel"));
    EXPECT_EQ(Field(*game, "HUD/Meter/PanicBar/Fill", "Image", "fillAmount"), 0.0);
    for (int k = 1; k <= 3; ++k) {
        std::string star = "Overlay/PanelParent/LevelCompletePanel/Card/Stars/Star" + std::to_string(k);
        EXPECT_EQ(Field(*game, star, "Image", "sprite"), "Sprites/filledstar") << star;
    }
    EXPECT_FALSE(Active(*game, "Overlay/PanelParent/LevelCompletePanel/StarOffer"))
        << "no video offer for 3 stars";
    EXPECT_EQ(Setting(*game, "Level0Stars"), 3);
    EXPECT_EQ(Setting(*game, "LevelToUnlock"), 1);
    int coins = Setting(*game, "Coins").get<int>();
    EXPECT_GE(coins, served * 10);
    EXPECT_EQ(Setting(*game, "XPManager_CurrentXP").get<int>() + 0, served) << "below the first level-up";
    EXPECT_EQ(Field(*game, "Overlay/PanelParent/LevelCompletePanel/Card/Coins", "Text", "text"),
              std::to_string(coins));
    EXPECT_EQ(Value(*game, {{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "isLevelCompleted"}}),
              true);
    EXPECT_EQ(game->Quit(), 0);

    auto events = game->AnalyticsEvents();
    EXPECT_TRUE(Has(events, "GamePlay_Level_1_Started")) << List(events);
    EXPECT_TRUE(Has(events, "GamePlay_Level_1_LevelCompleted")) << List(events);
    EXPECT_FALSE(Has(events, "GamePlay_Level_1_Failed")) << List(events);
}

// Nobody takes the objective panel away: no passenger is ever asked, and at the end of the flight
// the empty panic bar completes the level with three stars.
TEST_F(GameFlight, UntouchedFlightEndsByItsClock) {
    auto game = Start();
    Play(*game, "boot");
    WaitForResult(*game, 200);
    EXPECT_TRUE(Active(*game, "Overlay/PanelParent/LevelCompletePanel"));
    EXPECT_LT(FlightTimeLeft(*game), 0.0f);
    EXPECT_EQ(Setting(*game, "Level0Stars"), 3);
    EXPECT_EQ(Setting(*game, "LevelToUnlock"), 1);
    EXPECT_EQ(Setting(*game, "Coins"), 0);
    EXPECT_EQ(game->Quit(), 0);
    EXPECT_TRUE(Has(game->AnalyticsEvents(), "GamePlay_Level_1_LevelCompleted"));
}

// After a completed flight, "Next flight" goes back to the selection scene's mode selection, where
// level 1's button boards it with its own passengers; the long-lived managers come along, once each.
TEST_F(GameFlight, NextFlightBoardsLevel1ThroughTheMenu) {
    auto game = Start();
    Play(*game, "boot");
    WaitForResult(*game, 200);
    Value(*game, {{"cmd", "click"}, {"path", "Overlay/PanelParent/LevelCompletePanel/Card/Next"}});
    EXPECT_EQ(game->Send({{"cmd", "scene"}}).value("name", ""), "SelectionScene");
    EXPECT_EQ(Value(*game, {{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "BackFromDiffScene"}}),
              true);
    Value(*game, {{"cmd", "tick"}, {"n", 1}});
    EXPECT_TRUE(Active(*game, "Menu/ModeSelection")) << "the mode selection opens directly";
    EXPECT_FALSE(Active(*game, "Menu/MainMenu"));
    EXPECT_EQ(Value(*game, {{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "BackFromDiffScene"}}),
              false)
        << "the controller clears the return flag once it has used it";
    Value(*game, {{"cmd", "click"}, {"path", "Menu/ModeSelection/Flights/Level1/Button"}});
    Value(*game, {{"cmd", "tick"}, {"n", 90}});
    EXPECT_EQ(game->Send({{"cmd", "scene"}}).value("name", ""), "GamePlay");
    vars["level"] = 1;
    Play(*game, "start_flight");
    EXPECT_FALSE(Active(*game, "Levels/Level0"));
    EXPECT_NEAR(FlightTimeLeft(*game), 165, 1);
    EXPECT_EQ(Field(*game, "Managers/Meter", "PSMeterManagement", "TotalObjectiveCount"),
              5);  // level 1 counts five serves
    Play(*game, "take_order");
    Play(*game, "serve_order");
    EXPECT_EQ(game->Quit(), 0);
    auto events = game->AnalyticsEvents();
    EXPECT_TRUE(Has(events, "GamePlay_Level_2_Started")) << List(events);
}

// The service starts and nobody serves: the calls expire, the panic bar fills and the flight fails
// before its clock is out. Nothing is unlocked and no stars are stored.
TEST_F(GameFlight, NeglectedFlightFails) {
    auto game = Start();
    Play(*game, "boot");
    Play(*game, "start_flight");
    WaitForResult(*game, 200);
    EXPECT_TRUE(Active(*game, "Overlay/PanelParent/LevelFailPanel"));
    EXPECT_FALSE(Active(*game, "Overlay/PanelParent/LevelCompletePanel"));
    EXPECT_GT(Field(*game, "HUD/Meter/PanicBar/Fill", "Image", "fillAmount").get<float>(), 0.5f);
    EXPECT_EQ(Value(*game, {{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "isLevelFailed"}}),
              true);
    EXPECT_EQ(Setting(*game, "Level0Stars"), 0);
    EXPECT_EQ(Setting(*game, "LevelToUnlock"), 0);
    EXPECT_EQ(game->Quit(), 0);
    EXPECT_TRUE(Has(game->AnalyticsEvents(), "GamePlay_Level_1_Failed")) << List(game->AnalyticsEvents());
}

// Every level's content is whole: its props and passengers come out, its clock and serve count are
// armed from its own entries, its passengers call, and a neglected flight ends on a result panel.
TEST_F(GameFlight, EveryLevelFliesToAResult) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        dataDir = FreshDir("level-" + std::to_string(level));
        auto game = Start();
        vars["level"] = level;
        Value(*game,
              {{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "LevelNumber"}, {"value", level}});
        Play(*game, "boot");
        Play(*game, "start_flight");
        const std::string entry = std::to_string(level);
        cab::Json flight =
            Field(*game, "Managers/FlightClock", "FlightTimeManager", "flightTimeArray." + entry);
        EXPECT_NEAR(FlightTimeLeft(*game), flight.get<float>(), 0.5f);
        EXPECT_EQ(Field(*game, "Managers/Meter", "PSMeterManagement", "TotalObjectiveCount"),
                  Field(*game, "Managers/Flow", "ObjectiveManager",
                        "_levelObjectives." + entry + ".OrderServeCount"));
        cab::Json customers =
            Field(*game, "Managers/Orders", "CustomerOrderManager", "_customers." + entry + ".Customers");
        ASSERT_TRUE(customers.is_array());
        ASSERT_FALSE(customers.empty());
        for (const cab::Json& c : customers) {
            std::string path = c.is_object() ? c.value("path", "") : c.dump();
            EXPECT_EQ(path.rfind("Levels/Level" + entry + "/", 0), 0u) << path;
            EXPECT_TRUE(Active(*game, path)) << path;
        }
        Play(*game, "take_order");
        WaitForResult(*game, 400);
        EXPECT_TRUE(Active(*game, "Overlay/PanelParent/LevelFailPanel"));
        EXPECT_EQ(game->Quit(), 0);
    }
}

// Coins and experience are stored the moment they are earned: a process killed in the middle of
// a flight (no shutdown of any kind) starts again with every one of them.
TEST_F(GameFlight, KillMidFlightKeepsEarnedCoinsAndExperience) {
    int coins = 0, xp = 0, level = 0;
    {
        auto game = Start("first");
        Play(*game, "boot");
        Play(*game, "start_flight");
        for (int order = 0; order < 2; ++order) {
            Play(*game, "take_order");
            Play(*game, "serve_order");
        }
        // Mid-flight, with an item on its way: the next order is taken and its unit queued.
        Play(*game, "take_order");
        Value(*game, {{"cmd", "move"}, {"path", "Attendant"}, {"position", {0, 0, -1.9}}});
        coins = Setting(*game, "Coins").get<int>();
        xp = Setting(*game, "XPManager_CurrentXP").get<int>();
        level = Setting(*game, "XPManager_CurrentLevel").get<int>();
        ASSERT_GT(coins, 0);
        ASSERT_EQ(xp, 2);
        ASSERT_GT(FlightTimeLeft(*game), 0.0f) << "still in the air";
        game->Kill();
        EXPECT_FALSE(game->running());
    }
    auto again = Start("second");
    EXPECT_EQ(again->Send({{"cmd", "scene"}}).value("name", ""), "Boot");
    EXPECT_EQ(Setting(*again, "Coins"), coins);
    EXPECT_EQ(Setting(*again, "XPManager_CurrentXP"), xp);
    EXPECT_EQ(Setting(*again, "XPManager_CurrentLevel"), level);
    EXPECT_EQ(Setting(*again, "InventoryInitialized"), 1);
    // The next flight starts from the stored balance and experience.
    Play(*again, "boot");
    Value(*again, {{"cmd", "tick"}, {"n", 2}});
    EXPECT_EQ(Field(*again, "HUD/TopLeft/Coins", "Text", "text"), std::to_string(coins));
    EXPECT_EQ(Field(*again, "HUD/TopLeft/XP", "Text", "text"), std::to_string(xp));
    EXPECT_EQ(Field(*again, "[MANAGER]EXP_MANAGER", "EXPManager", "CurrentXP"), xp);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
            << "a save file was found damaged: " << entry.path();
    EXPECT_EQ(again->Quit(), 0);
}

}  // namespace
}  // namespace gameflight
