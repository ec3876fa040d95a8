#pragma once
// Shared set-up of the galley tests: a world, the galley's types and a small item catalogue with
// position equal to ID, and no saved inventory state left from another test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "galley/GalleyTypes.h"
#include "galley/Inventory.h"
#include "galley/InventoryItemList.h"
#include "galley/InventoryManager.h"
#include "galley/XMLSAVESYSTEM.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "state/SavedKeys.h"

namespace galleytest {

inline std::shared_ptr<InventoryItemList> MakeCatalogue(int count) {
    auto list = std::make_shared<InventoryItemList>();
    const char* names[] = {"Tea", "Coffee", "Sandwich", "Juice", "Blanket", "Cookies"};
    for (int i = 0; i < count; ++i) {
        Item item;
        item.ID = i;
        item.Name = names[i % 6];
        item.category = static_cast<ItemCategory>(i % 3);
        item.PrepareTime = 6.0f + static_cast<float>(i);
        item.RequiredXP = i;
        item.UnlockCost = 100 * i;
        item.isAvailable = true;
        item.isPurchased = true;
        list->itemList.push_back(item);
    }
    return list;
}

// Removes the inventory file, anything moved aside beside it, and the keys that say it exists and
// holds the starting items.
inline void ForgetSavedInventory() {
    cab::SettingsStore::DeleteKey(InventoryManager::kInitKey);
    cab::SettingsStore::DeleteKey(SavedKeys::InventoryStartingItems);
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(cab::DataFolder::Path(), ec))
        if (e.path().filename().string().rfind(InventoryManager::kFileName, 0) == 0)
            std::filesystem::remove_all(e.path(), ec);
}

inline std::filesystem::path InventoryFile() {
    return XMLSAVESYSTEM::PathFor(InventoryManager::kFileName);
}

}  // namespace galleytest
