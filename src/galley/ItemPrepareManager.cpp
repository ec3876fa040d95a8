/*
 * Keeps the galley's current selection and switches the item models on the tray. The first live
 * instance registers itself, and its Start hides the models until EnableObjectInTray shows them by
 * item ID. The selection is remembered as a copy but handed out as the catalogue record, looked up
 * again through InventoryManager.
 */
#include "galley/ItemPrepareManager.h"

#include "galley/GeneratePrepareListUI.h"
#include "galley/InventoryManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"

void ItemPrepareManager::Reflect(cab::TypeBuilder<ItemPrepareManager>& t) {
    t.Field("itemsList", &ItemPrepareManager::itemsList);
    t.Field("iconsList", &ItemPrepareManager::iconsList);
    t.Field("itemsToActive", &ItemPrepareManager::itemsToActive);
    t.Field("UI", &ItemPrepareManager::UI);
    t.Method("SetSelectedItem", &ItemPrepareManager::SetSelectedItem);
    t.Method("isItemAvailable", &ItemPrepareManager::isItemAvailable);
    t.Method("EnableObjectInTray", &ItemPrepareManager::EnableObjectInTray);
}

void ItemPrepareManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        // A second controller removes its whole object, so other components on that object go with
        // it.
        cab::Destroy(&gameObject());
    }
}

void ItemPrepareManager::Start() {
    // Keeps a duplicate from hiding models that the registered controller may already have shown.
    if (instance.Get() != this) return;
    // The tray starts empty.
    for (auto& model : itemsToActive)
        if (model) model->SetActive(false);
}

void ItemPrepareManager::SetSelectedItem(int ID) {
    InventoryManager* manager = InventoryManager::_instance.Get();
    Item* record = manager ? manager->GetItem(ID) : nullptr;
    if (!manager)
        cab::Debug::LogError("ItemPrepareManager: no InventoryManager, item " + std::to_string(ID) +
                             " not selected");
    // An ID without a record clears the selection instead of keeping the previous one.
    SelectedItem = record ? std::optional<Item>(*record) : std::nullopt;
}

Item* ItemPrepareManager::GetSelectedItem() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!SelectedItem || !manager) return nullptr;
    // Only the ID of the copy is used, so callers see and change the current record, not its state
    // at the time of the tap.
    return manager->GetItem(SelectedItem->ID);
}

bool ItemPrepareManager::isItemAvailable(int id) {
    if (!itemsList || id < 0 || id >= static_cast<int>(itemsList->itemList.size())) {
        cab::Debug::LogError("ItemPrepareManager: food id " + std::to_string(id) +
                             " is outside the item catalogue");
        return false;
    }
    return itemsList->itemList[id].isAvailable;
}

void ItemPrepareManager::EnableObjectInTray(int id) {
    if (id < 0 || id >= static_cast<int>(itemsToActive.size()) || !itemsToActive[id]) {
        cab::Debug::LogError("ItemPrepareManager: no tray model for food id " + std::to_string(id));
        return;
    }
    itemsToActive[id]->SetActive(true);
}
