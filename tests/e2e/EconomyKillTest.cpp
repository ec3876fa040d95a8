// The item economy through the real program, killed (SIGKILL) right after each step and started
// again on the same data folder: coins earned in two flights, a purchase with them on the inventory
// screen, a craft, a galley item
// unlocked by video, the extra time and the three-star video. Every coin, item, star and unlock
// is there exactly once afterwards, and the inventory file reads back. The local ad service
// reports every reward twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "AutomationHarness.h"
#include "GameProcess.h"

namespace {

using gameflight::GameProcess;

class EconomyKill : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = e2e::TempDir("economy-kill");
        std::ofstream(dataDir + "/services.json")
            << R"({"seed": 5, "mediation": {"init_delay": 0.2, "reward": {"repeat_rate": 1.0},
                   "ads": {"rewarded": {"fill_rate": 1.0, "latency": 0.2, "duration": 2}}}})";
    }

    // A start of the program that gets to the selection scene with the ad service up.
    std::unique_ptr<GameProcess> Start(const std::string& tag) {
        auto game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--data-dir", dataDir, "--seed", "7", "--quiet-events"},
            dataDir + "/" + tag + ".stderr");
        EXPECT_TRUE(game->running());
        Do(*game, {{"cmd", "settings"}, {"key", "TD"}, {"value", 1}});
        Do(*game, {{"cmd", "call"},
                   {"path", "ConsentManager"},
                   {"component", "UserConsentManager"},
                   {"method", "OnClickYes"}});
        Do(*game, {{"cmd", "load"}, {"scene", "SelectionScene"}});
        Do(*game, {{"cmd", "tick"}, {"n", 120}});
        return game;
    }
    cab::Json Do(GameProcess& game, const cab::Json& request) {
        cab::Json r = game.Send(request);
        EXPECT_TRUE(r.value("ok", false)) << request.dump() << " -> " << r.dump();
        return r.contains("value") ? r["value"] : cab::Json();
    }
    int Setting(GameProcess& game, const std::string& key) {
        cab::Json v = Do(game, {{"cmd", "settings"}, {"key", key}});
        return v.is_number() ? v.get<int>() : 0;
    }
    void Click(GameProcess& game, const std::string& path, int ticks = 2) {
        Do(game, {{"cmd", "click"}, {"path", path}});
        Do(game, {{"cmd", "tick"}, {"n", ticks}});
    }
    // A video: it loads, plays and pays on the game's clock (a headless tick waits for the ad
    // service's thread, however busy the machine), and the reward is reported twice; the frames
    // after it take both reports up.
    void WatchVideo(GameProcess& game, const std::string& path) {
        Click(game, path, 300);
        Do(game, {{"cmd", "tick"}, {"n", 210}});
    }
    cab::Json Get(GameProcess& game, const std::string& path, const std::string& component,
                  const std::string& field) {
        return Do(game, {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    }
    void Set(GameProcess& game, const std::string& path, const std::string& component,
             const std::string& field, const cab::Json& value) {
        Do(game,
           {{"cmd", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", value}});
    }
    // The inventory screen's slot of the item shows no overlay: the item is open and bought.
    bool Usable(GameProcess& game, int id) {
        cab::Json node =
            Do(game, {{"cmd", "tree"},
                      {"path", "Menu/Inventory/Card/List/ItemSlot#" + std::to_string(id) + "/Overlay"},
                      {"depth", 0}});
        return node.is_object() && node.value("active", true) == false;
    }
    // The entries of the inventory file, by item id.
    std::map<int, int> FileCounts() {
        std::ifstream in(dataDir + "/InventoryItemsDB");
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        EXPECT_NE(text.find("</ArrayOfItem>"), std::string::npos) << "the file is whole";
        std::map<int, int> counts;
        for (size_t at = text.find("<ID>"); at != std::string::npos; at = text.find("<ID>", at + 1))
            ++counts[std::stoi(text.substr(at + 4))];
        return counts;
    }
    void Boards(GameProcess& game) {
        Do(game, {{"cmd", "load"}, {"scene", "GamePlay"}});
        Do(game, {{"cmd", "tick"}, {"n", 30}});
    }
    void RunsOut(GameProcess& game) {
        Set(game, "Managers/FlightClock", "FlightTimeManager", "timer.timer", 0.01);
        Do(game, {{"cmd", "tick"}, {"n", 2}});
    }

    std::string dataDir;
};

TEST_F(EconomyKill, EveryStepIsKeptExactlyOnceAcrossAKillRightAfterIt) {
    constexpr int kBlanket = 6, kHeadphones = 7, kMealBox = 13;
    constexpr int kBlanketPrice = 200;
    int videos = 0;

    // 1. The first two flights, flown by the autopilot on this data folder, earn the coins and the
    //    crew level that buy the Blanket on the inventory screen.
    int earned = 0;
    for (const char* level : {"0", "1"}) {
        e2e::ProgramResult f =
            e2e::RunCabinora({"sim-flight", "--level", level, "--seed", "11", "--data-dir", dataDir}, 120);
        ASSERT_EQ(f.exitCode, 0) << f.err;
        ASSERT_FALSE(f.out.empty());
        const cab::Json result = cab::Json::parse(f.out.back(), nullptr, false);
        ASSERT_TRUE(result.is_object()) << f.out.back();
        EXPECT_TRUE(result.value("completed", false)) << "flight " << level << ": " << f.out.back();
        earned += result.value("coins", 0);
    }
    const int coinsLeft = earned - kBlanketPrice;
    ASSERT_GE(coinsLeft, 0) << "two flights pay for the Blanket";
    {
        auto game = Start("buy");
        EXPECT_EQ(Setting(*game, "Coins"), earned) << "every coin the flights paid, once";
        Click(*game, "Menu/MainMenu/Inventory");
        Click(*game, "Menu/Inventory/Card/List/ItemSlot#" + std::to_string(kBlanket));
        Click(*game, "Menu/Inventory/Info/ItemInfo#" + std::to_string(kBlanket) + "/Card/Buy");
        EXPECT_EQ(Setting(*game, "Coins"), coinsLeft);
        game->Kill();
    }
    // 2. The Meal Box is crafted from the spare sandwich and cookies.
    std::map<int, int> beforeCraft;
    {
        auto game = Start("craft");
        EXPECT_EQ(Setting(*game, "Coins"), coinsLeft);
        EXPECT_EQ(Setting(*game, "Item6Purchased"), 1);
        EXPECT_TRUE(Usable(*game, kBlanket)) << "bought before the kill, usable after it";
        beforeCraft = FileCounts();
        Click(*game, "Menu/MainMenu/Inventory");
        Click(*game, "Menu/Inventory/Card/Crafting");
        Click(*game, "Menu/Crafting/Card/Craftable/CraftSlot#2");  // Hot Chocolate, Chicken Meal, Meal Box
        Click(*game, "Menu/Crafting/Card/Craft");
        game->Kill();
    }
    // 3. The Headphones are unlocked in the galley by a video.
    {
        auto game = Start("video");
        std::map<int, int> after = FileCounts();
        EXPECT_EQ(after[kMealBox], beforeCraft[kMealBox] + 1);
        EXPECT_EQ(after[3], beforeCraft[3] - 1);
        EXPECT_EQ(after[4], beforeCraft[4] - 1);
        EXPECT_TRUE(Usable(*game, kMealBox)) << "crafted before the kill, the player's after it";
        Boards(*game);
        WatchVideo(*game, "HUD/Galley/Items/Content/ItemSlot#" + std::to_string(kHeadphones) + "/Overlay");
        EXPECT_EQ(Setting(*game, "Item7Purchased"), 1);
        videos = Setting(*game, "RewardedAdCount");
        EXPECT_EQ(videos, 1);
        game->Kill();
    }
    // 4. The extra time, then 5. the three-star video.
    {
        auto game = Start("extra-time");
        EXPECT_TRUE(Usable(*game, kHeadphones));
        EXPECT_EQ(Setting(*game, "RewardedAdCount"), videos);
        Boards(*game);
        RunsOut(*game);
        WatchVideo(*game, "Overlay/VideoPanel/Card/Watch");
        EXPECT_EQ(Get(*game, "Managers/FlightClock", "FlightTimeManager", "rwrd_value"), 1);
        EXPECT_GT(Get(*game, "Managers/FlightClock", "FlightTimeManager", "timer.timer").get<double>(), 50.0)
            << game->Send(
                       {{"cmd", "get"}, {"path", "Managers/FlightClock"}, {"component", "FlightTimeManager"}})
                   .dump();
        EXPECT_EQ(Setting(*game, "RewardedAdCount"), ++videos);
        game->Kill();
    }
    {
        auto game = Start("stars");
        Boards(*game);
        Do(*game, {{"cmd", "call"},
                   {"path", "HUD/Meter/PanicBar/Fill"},
                   {"component", "Image"},
                   {"method", "SetFillAmount"},
                   {"arg", 0.1}});
        RunsOut(*game);
        Click(*game, "Overlay/VideoPanel/Card/NoThanks");
        EXPECT_EQ(Setting(*game, "Level0Stars"), 2);
        // The completion's interstitial is on screen first; the player watches it to its end.
        Do(*game, {{"cmd", "tick"}, {"n", 360}});
        WatchVideo(*game, "Overlay/PanelParent/LevelCompletePanel/StarOffer/Watch");
        EXPECT_EQ(Setting(*game, "Level0Stars"), 3);
        EXPECT_EQ(Setting(*game, "RewardedAdCount"), ++videos);
        game->Kill();
    }
    auto last = Start("last");
    EXPECT_EQ(Setting(*last, "Level0Stars"), 3);
    // The flights of steps 3 to 5 end by the clock or a video, before any serve pays.
    EXPECT_EQ(Setting(*last, "Coins"), coinsLeft) << "nothing was paid twice or lost";
    EXPECT_EQ(Setting(*last, "RewardedAdCount"), videos);
    for (int id : {kBlanket, kHeadphones, kMealBox}) EXPECT_TRUE(Usable(*last, id)) << id;
    EXPECT_EQ(FileCounts()[kMealBox], beforeCraft[kMealBox] + 1);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    EXPECT_EQ(last->Quit(), 0);
}

}  // namespace
