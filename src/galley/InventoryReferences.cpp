/*
 * Points the persistent inventory manager and the preparation queue at the containers and
 * templates of the scene that has just started. Start reaches both through their static instances,
 * so those must be set by then; InventoryManager sets its own in Awake.
 */
#include "galley/InventoryReferences.h"

#include "galley/GeneratePrepareListUI.h"
#include "galley/InventoryManager.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/ItemPrepareManager.h"

void InventoryReferences::Reflect(cab::TypeBuilder<InventoryReferences>& t) {
    t.Field("ScrollList", &InventoryReferences::ScrollList);
    t.Field("SlotTemplate", &InventoryReferences::SlotTemplate);
    t.Field("PrepareQueue", &InventoryReferences::PrepareQueue);
    t.Field("SlotQueueTemplate", &InventoryReferences::SlotQueueTemplate);
    t.Field("itemsList", &InventoryReferences::itemsList);
    t.Field("iconsList", &InventoryReferences::iconsList);
    t.Field("_inventoryUIListGenerator", &InventoryReferences::_inventoryUIListGenerator);
}

void InventoryReferences::Start() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!manager) return;  // no inventory: nothing to hand over
    // Assigned even when the reference is empty, so the manager does not go on using an earlier
    // scene's list.
    manager->UI = _inventoryUIListGenerator;
    if (InventoryUIListGenerator* list = _inventoryUIListGenerator.Get()) {
        list->ScrollList = ScrollList;
        list->SlotTemplate = SlotTemplate;
    }
    ItemPrepareManager* prepare = ItemPrepareManager::instance.Get();
    // Without a manager or a queue the hand-over is skipped. The queue's SlotTemplate takes
    // SlotQueueTemplate, not the template of the item list.
    if (GeneratePrepareListUI* queue = prepare ? prepare->UI.Get() : nullptr) {
        queue->PrepareQueue = PrepareQueue;
        queue->SlotTemplate = SlotQueueTemplate;
    }
}
