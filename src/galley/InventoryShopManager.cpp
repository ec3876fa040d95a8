/*
 * Sets up the inventory screen and fills in its figures. Start lends the screen's containers to
 * the shared list generator, and to the preparation queue when the player comes from a scene with
 * a non-zero SceneNumber, then marks the menu as current and has the list built. SetValues can be
 * called again whenever the stored figures change.
 */
#include "galley/InventoryShopManager.h"

#include "galley/GeneratePrepareListUI.h"
#include "galley/InventoryManager.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/ItemPrepareManager.h"
#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Text.h"
#include "progression/EXPManager.h"
#include "services/FbAnalytics.h"
#include "state/ConstantClass.h"

void InventoryShopManager::Reflect(cab::TypeBuilder<InventoryShopManager>& t) {
    t.Field("ScrollList", &InventoryShopManager::ScrollList);
    t.Field("SlotTemplate", &InventoryShopManager::SlotTemplate);
    t.Field("PrepareQueue", &InventoryShopManager::PrepareQueue);
    t.Field("SlotQueueTemplate", &InventoryShopManager::SlotQueueTemplate);
    t.Field("itemsList", &InventoryShopManager::itemsList);
    t.Field("iconsList", &InventoryShopManager::iconsList);
    t.Field("inventoryUIListGenerator", &InventoryShopManager::inventoryUIListGenerator);
    t.Field("ExpAmount", &InventoryShopManager::ExpAmount);
    t.Field("ExpLevel", &InventoryShopManager::ExpLevel);
    t.Field("MaxLevelCap", &InventoryShopManager::MaxLevelCap);
    t.Field("coins", &InventoryShopManager::coins);
    t.Method("SetValues", &InventoryShopManager::SetValues);
}

void InventoryShopManager::Awake() {
    Instance = this;
}

void InventoryShopManager::Start() {
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get()) analytics->LogEvent("GamePlay_Inventory_opened");

    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!manager) {
        cab::Debug::LogError("InventoryShopManager: no InventoryManager; the inventory screen stays empty");
        // Set on this path too, since AddItemInPrepareQueue refuses items only while the number is
        // 0.
        ConstantClass::SceneNumber = 0;
        SetValues();
        return;
    }
    manager->UI = inventoryUIListGenerator;
    if (InventoryUIListGenerator* list = inventoryUIListGenerator.Get()) {
        list->ScrollList = ScrollList;
        list->SlotTemplate = SlotTemplate;
    }
    // This test must come before SceneNumber is reset below; afterwards it would always fail and
    // the queue would keep its old containers.
    if (ConstantClass::SceneNumber != 0) {
        ItemPrepareManager* prepare = ItemPrepareManager::instance.Get();
        if (GeneratePrepareListUI* queue = prepare ? prepare->UI.Get() : nullptr) {
            queue->PrepareQueue = PrepareQueue;
            queue->SlotTemplate = SlotQueueTemplate;
        }
    }
    ConstantClass::SceneNumber = 0;
    // Built last, once the generator has this screen's container and template.
    if (InventoryUIListGenerator* list = manager->UI.Get()) list->GenerateInvnetoryList();
    SetValues();
}

// Reads from the settings store, where a missing key shows as 0, and skips any text that is not
// set.
void InventoryShopManager::SetValues() {
    if (MaxLevelCap) MaxLevelCap->text = std::to_string(EXPManager::StoredPointsForNextLevel());
    if (ExpLevel) ExpLevel->text = std::to_string(cab::SettingsStore::GetInt("XPManager_CurrentLevel", 0));
    if (ExpAmount) ExpAmount->text = std::to_string(cab::SettingsStore::GetInt("XPManager_CurrentXP", 0));
    // Replaces the balance in memory with the stored one, so a new balance must be stored before
    // this runs or it is lost.
    ConstantClass::TotalAmountCoins = cab::SettingsStore::GetInt("Coins", 0);
    if (coins) coins->text = std::to_string(ConstantClass::TotalAmountCoins);
}
