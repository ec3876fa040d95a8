// What the shipped flights order, against what a player who flew the flights before can hold: the
// real catalogue, the crew levels EXPManager counts, the coins a slow serve pays and a new game's
// stock for the recipes. The simulator's per-level tables fly each flight holding these items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/GameHost.h"
#include "app/SimCommand.h"
#include "galley/InventoryManager.h"
#include "platform/io/DataFolder.h"
#include "progression/EXPManager.h"
#include "progression/Game_Reward.h"

namespace {

namespace fs = std::filesystem;
using namespace cab::app;

class LevelMenusTest : public ::testing::Test {
protected:
    fs::path root = cab::DataFolder::Path() / "level-menus";
    LevelMenus menus;
    void SetUp() override {
        fs::remove_all(root);
        menus = ReadLevelMenus("", root / "scratch");
        ASSERT_GE(menus.Count(), 2);
        cab::DataFolder::SetOverride(root / "player");
    }
    void TearDown() override { cab::DataFolder::SetOverride(std::nullopt); }
    bool Starting(int id) const {
        return std::binary_search(menus.startingItems.begin(), menus.startingItems.end(), id);
    }
};

TEST_F(LevelMenusTest, EveryFlightOrdersOnlyWhatAPlayerWhoFlewTheOnesBeforeCanHold) {
    HostOptions ho;
    ho.manualClock = true;
    GameHost host(ho);
    std::string error;
    ASSERT_TRUE(host.LoadScene("GamePlay", &error)) << error;
    host.Tick();
    InventoryManager* inventory = InventoryManager::_instance.Get();
    EXPManager* crew = EXPManager::instance.Get();
    Game_Reward* pay = Game_Reward::instance.Get();
    ASSERT_TRUE(inventory && inventory->itemsList && inventory->Items() && crew && pay);
    const std::vector<Item>& catalogue = inventory->itemsList->itemList;

    std::set<int> everOrdered;
    std::map<int, int> craftingTakes;  // item -> units the recipes on the menus use up
    int earned = 0;
    for (int l = 0; l < menus.Count(); ++l) {
        SCOPED_TRACE("flight " + std::to_string(l + 1));
        int price = 0;
        for (int id : menus.ordered[static_cast<size_t>(l)]) {
            ASSERT_TRUE(id >= 0 && id < static_cast<int>(catalogue.size())) << id;
            const Item& item = catalogue[static_cast<size_t>(id)];
            if (everOrdered.insert(id).second && !item.requiredItems.empty())
                for (int need : item.requiredItems) ++craftingTakes[need];
            if (Starting(id) || !item.requiredItems.empty()) continue;
            EXPECT_LE(item.RequiredXP, crew->CurrentLevel) << item.Name << " needs a higher crew level";
            price += item.UnlockCost;
        }
        EXPECT_LE(price, earned) << "the bought items on the menu cost more than the flights before pay";
        for (int k = 0; k < menus.orders[static_cast<size_t>(l)]; ++k) crew->AddXP(1);
        earned += menus.orders[static_cast<size_t>(l)] * pay->RewardMinAmount;
    }
    EXPECT_EQ(everOrdered.size(), catalogue.size()) << "an item no flight orders";
    EXPECT_GT(menus.ordered.back().size(), menus.startingItems.size())
        << "the last flight orders only the starting items";
    // A new game's stock covers every recipe and still holds a unit of each ingredient, which the
    // galley lists and serves.
    for (const auto& [id, units] : craftingTakes) {
        const auto stock = std::count_if(inventory->Items()->begin(), inventory->Items()->end(),
                                         [id = id](const Item& e) { return e.ID == id; });
        EXPECT_GT(stock, units) << catalogue[static_cast<size_t>(id)].Name << " runs out in crafting";
    }
}

TEST_F(LevelMenusTest, AFlightIsFlownHoldingWhatItAndTheOnesBeforeItOrder) {
    EXPECT_TRUE(menus.HeldOnArrival(0).empty()) << "the first flight orders only starting items";
    std::set<int> lacking;
    for (const auto& menu : menus.ordered)
        for (int id : menu)
            if (!Starting(id)) lacking.insert(id);
    const std::vector<int> last = menus.HeldOnArrival(menus.Count() - 1);
    EXPECT_EQ(std::set<int>(last.begin(), last.end()), lacking);
    for (int l = 1; l < menus.Count(); ++l) {
        const std::vector<int> before = menus.HeldOnArrival(l - 1), now = menus.HeldOnArrival(l);
        EXPECT_TRUE(std::includes(now.begin(), now.end(), before.begin(), before.end()))
            << "flight " << l + 1;
    }
}

}  // namespace
