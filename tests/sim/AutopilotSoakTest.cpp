// Autopilot flights over every level with random seeds, checking the flight's invariants after
// every tick. CABINORA_SOAK_FLIGHTS sets the number of flights (a short run by default; the long
// soak is 1000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/GameHost.h"
#include "app/SimCommand.h"
#include "app/SimFlight.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/InventorySlot.h"
#include "galley/ItemPrepareManager.h"
#include "galley/TrayManager.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "service/CustomerBehavior.h"
#include "service/PSMeterManagement.h"
#include "service/PlayerOrderManagement.h"
#include "service/UiReference.h"

namespace {

namespace fs = std::filesystem;
using cab::app::FlightResult;
using cab::app::FlightSpec;
using cab::app::GameHost;

int FlightCount() {
    const char* env = std::getenv("CABINORA_SOAK_FLIGHTS");
    return env && *env ? std::max(1, std::atoi(env)) : 20;
}

// Every fault of one tick, as text; empty when all hold.
std::string CheckInvariants(GameHost&) {
    std::string faults;
    auto fault = [&](const std::string& f) { faults += f + "; "; };
    if (PlayerOrderManagement* pom = PlayerOrderManagement::instance.Get()) {
        for (size_t i = 0; i < pom->foodProduct.size(); ++i) {
            const FoodProduct& p = pom->foodProduct[i];
            if (p.ProductCount < 0) fault("tray count of item " + std::to_string(i) + " below 0");
            if (p.HasProduct != (p.ProductCount > 0))
                fault("tray flag of item " + std::to_string(i) + " disagrees");
            if (cab::SceneObject* row = p.ItemInList.Get(); row && &row->transform().gameObject() != row)
                fault("order row of item " + std::to_string(i) + " is not a live object");
        }
    }
    if (TrayManager* tray = TrayManager::_instance.Get()) {
        if (tray->UsedSlotsInTray < 0 || tray->UsedSlotsInTray > tray->TotalSlotsInTray)
            fault("tray slots " + std::to_string(tray->UsedSlotsInTray) + " of " +
                  std::to_string(tray->TotalSlotsInTray));
        // Every used tray slot is a unit in the queue (filling, or ready and not yet served).
        ItemPrepareManager* galley = ItemPrepareManager::instance.Get();
        if (GeneratePrepareListUI* queue = galley ? galley->UI.Get() : nullptr) {
            int queued = 0;
            for (const auto& ref : queue->tempItemListInQueue) {
                InventorySlot* slot = ref.Get();
                if (!slot) continue;
                queued += slot->TotalItemsinPrepareListFunc();
                if (slot->CurrentPreparingitemsinPrepareList > slot->TotalItemsinPrepareListFunc())
                    fault("queue slot of item " + std::to_string(slot->ID) + " prepared more than queued");
            }
            if (queued != tray->UsedSlotsInTray)
                fault(std::to_string(queued) + " units queued for " + std::to_string(tray->UsedSlotsInTray) +
                      " used tray slots");
        }
    }
    if (PSMeterManagement* m = PSMeterManagement::instance.Get()) {
        if (!(m->Satisfaction() >= 0 && m->Satisfaction() <= 1))
            fault("satisfaction " + std::to_string(m->Satisfaction()));
        if (!(m->Panic() >= 0 && m->Panic() <= 1)) fault("panic " + std::to_string(m->Panic()));
    }
    if (UiReference* ui = UiReference::instance.Get()) {
        for (const auto& line : ui->ordersList)
            if (cab::SceneObject* o = line.Get(); o && !o->transform().parent())
                fault("order list line without its list");
    }
    return faults;
}

TEST(AutopilotSoak, FlightsOverAllLevelsKeepTheirInvariants) {
    const int flights = FlightCount();
    std::random_device rd;
    const std::uint64_t base = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    const fs::path root = cab::DataFolder::Path() / "soak";
    cab::app::LevelMenus menus;
    try {
        menus = cab::app::ReadLevelMenus("", root / "scratch");
    } catch (const std::exception& e) {
        // Loading the scene is the scene tests' business; without a flight there is nothing to soak.
        GTEST_SKIP() << "GamePlay does not load: " << e.what();
    }
    const int levels = menus.Count();
    ASSERT_GT(levels, 0);
    int ended = 0;
    for (int i = 0; i < flights; ++i) {
        FlightSpec plan;
        plan.level = i % levels;
        plan.seed = base + static_cast<std::uint64_t>(i);
        plan.skill = cab::app::AutopilotSkill::FromLevel(static_cast<float>((i * 37) % 11) / 10.0f);
        plan.maxGameSeconds = 900;
        // Every other round over the levels, the player holds what each flight orders (so the later
        // items are prepared and served too); in the others the galley is a new game's, and the
        // orders of locked items expire.
        if ((i / levels) % 2 == 0) plan.heldItems = menus.HeldOnArrival(plan.level);
        cab::DataFolder::SetOverride(root / std::to_string(i));
        std::string firstFault;
        long faultTick = -1, tick = 0;
        FlightResult r = cab::app::RunFlight(plan, [&](GameHost& host) {
            ++tick;
            if (faultTick >= 0) return;
            std::string f = CheckInvariants(host);
            if (!f.empty()) {
                firstFault = f;
                faultTick = tick;
            }
        });
        const std::string where = "flight " + std::to_string(i) + " (level " + std::to_string(plan.level) +
                                  ", seed " + std::to_string(plan.seed) + ")";
        ASSERT_TRUE(r.error.empty()) << where << ": " << r.error;
        EXPECT_EQ(faultTick, -1) << where << " at tick " << faultTick << ": " << firstFault;
        EXPECT_FALSE(r.completed && r.failed) << where << " both completed and failed";
        EXPECT_GE(r.stars, 0);
        EXPECT_LE(r.stars, 3);
        ended += r.completed || r.failed;
    }
    // Every flight has an end: the flight clock alone ends it.
    EXPECT_EQ(ended, flights);
    cab::DataFolder::SetOverride(std::nullopt);
}

}  // namespace
