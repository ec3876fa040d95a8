#include "galley/InventoryManager.h"

#include <algorithm>
#include <exception>

#include "galley/Inventory.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/XMLSAVESYSTEM.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/XmlSerializer.h"
#include "platform/scene/SceneObject.h"
#include "state/SavedKeys.h"

void InventoryManager::Reflect(cab::TypeBuilder<InventoryManager>& t) {
    t.Field("inventory", &InventoryManager::inventory);
    t.Field("itemsList", &InventoryManager::itemsList);
    t.Field("iconsList", &InventoryManager::iconsList);
    t.Field("UI", &InventoryManager::UI);
    t.Method("GiveStartingItems", &InventoryManager::GiveStartingItems);
    t.Method("AddItem", &InventoryManager::AddItem);
    t.Method("RemoveItem", &InventoryManager::RemoveItem);
    t.Method("HasItem", &InventoryManager::HasItem);
    t.Method("Save", &InventoryManager::Save);
    t.Method("Load", &InventoryManager::Load);
    t.Method("Clear", &InventoryManager::Clear);
}

namespace {
constexpr const char* kNotInList = "Requested Item ID not in List";
}

void InventoryManager::Awake() {
    if (!_instance) {
        _instance = this;
    } else if (_instance.Get() != this) {
        // A copy placed in a later scene: the live manager keeps the inventory. The copy does not
        // touch the save file, so it cannot overwrite what the live one holds.
        cab::Destroy(&gameObject());
        return;
    }
    cab::DontDestroyOnLoad(&gameObject());
    ApplyStoredPurchases();

    if (cab::SettingsStore::GetInt(kInitKey, 0) == 0) return StartNewInventory();
    if (!LoadFile()) {
        // A file that is still there (it could not be moved aside) is never overwritten.
        if (cab::Files::Exists(XMLSAVESYSTEM::PathFor(kFileName))) return;
        cab::Debug::LogWarning(std::string("Inventory file \"") + kFileName +
                               "\" is written anew with the starting items");
        return StartNewInventory();
    }
    if (cab::SettingsStore::GetInt(SavedKeys::InventoryStartingItems, 0) == 0) {
        // Written before the file kept the starting items: they are added this once.
        GiveStartingItems();
        if (WriteFile()) cab::SettingsStore::SetInt(SavedKeys::InventoryStartingItems, 1);
    }
    ApplyHeldUnlocks();
}

void InventoryManager::StartNewInventory() {
    GiveStartingItems();
    // The keys say the file exists, so they are set only once it has been written.
    if (!WriteFile()) return;
    cab::SettingsStore::SetInts({{kInitKey, 1}, {SavedKeys::InventoryStartingItems, 1}});
    cab::SettingsStore::Save();
}

void InventoryManager::ApplyHeldUnlocks() {
    const std::vector<Item>* items = Items();
    if (!items || !itemsList) return;
    for (const Item& entry : *items) {
        if (!entry.isAvailable || !entry.isPurchased) continue;
        if (Item* record = itemsList->GetItemByID(entry.ID)) {
            record->isAvailable = true;
            record->isPurchased = true;
            record->UnlockCost = 0;
        }
    }
}

std::vector<Item>* InventoryManager::Items() {
    Inventory* inv = inventory.Get();
    return inv ? &inv->inventoryItems : nullptr;
}

void InventoryManager::GiveStartingItems() {
    if (!itemsList) return;
    // Copy the IDs first: AddItem appends to a list the catalogue does not own, but keep it obvious.
    std::vector<int> ids;
    ids.reserve(itemsList->itemList.size());
    for (const Item& record : itemsList->itemList) ids.push_back(record.ID);
    for (int id : ids) AddItem(id);
}

void InventoryManager::AddItem(int ID) {
    std::vector<Item>* items = Items();
    const Item* record = itemsList ? itemsList->GetItemByID(ID) : nullptr;
    if (!record) {
        cab::Debug::LogError(std::string(kNotInList) + " (AddItem " + std::to_string(ID) + ")");
        return;
    }
    if (!items) {
        cab::Debug::LogError("InventoryManager: no Inventory set, item " + std::to_string(ID) + " not added");
        return;
    }
    items->push_back(*record);
}

void InventoryManager::RemoveItem(int ID) {
    const Item* record = GetItem(ID);
    cab::Debug::Log("Removing Item: " + (record ? record->Name : std::string()));
    if (std::vector<Item>* items = Items()) DeleteItem(ID, *items);
}

void InventoryManager::DeleteItem(int ID, std::vector<Item>& items) {
    auto it = std::find_if(items.begin(), items.end(), [ID](const Item& i) { return i.ID == ID; });
    if (it != items.end()) items.erase(it);
}

bool InventoryManager::HasItem(int ID) {
    const std::vector<Item>* items = Items();
    return items && std::any_of(items->begin(), items->end(), [ID](const Item& i) { return i.ID == ID; });
}

Item* InventoryManager::GetItem(int ID) {
    Item* record = itemsList ? itemsList->GetItemByID(ID) : nullptr;
    if (!record) cab::Debug::LogError(kNotInList);
    return record;
}

cab::AssetRef<cab::Sprite> InventoryManager::GetIcon(int ID) {
    const UIItem* found = nullptr;
    if (iconsList) {
        auto& list = iconsList->itemList;
        auto it = std::find_if(list.begin(), list.end(), [ID](const UIItem& u) { return u.ID == ID; });
        if (it != list.end()) found = &*it;
    }
    if (!found || !found->Icon) cab::Debug::LogError(kNotInList);
    return found ? found->Icon : nullptr;
}

std::string InventoryManager::PurchaseKey(int ID) {
    return SavedKeys::ItemPurchased(ID);
}

void InventoryManager::StorePurchase(int ID) {
    cab::SettingsStore::SetInt(PurchaseKey(ID), 1);
}

void InventoryManager::StorePurchase(int ID, int coinsAfter) {
    // Both or neither: a crash never leaves the coins spent without the item, or the reverse.
    cab::SettingsStore::SetInts({{SavedKeys::Coins, coinsAfter}, {PurchaseKey(ID), 1}});
}

void InventoryManager::ApplyStoredPurchases() {
    if (!itemsList) return;
    for (Item& record : itemsList->itemList) {
        if (cab::SettingsStore::GetInt(PurchaseKey(record.ID), 0) == 0) continue;
        // Only an available item can be bought, and crew levels never go down.
        record.isAvailable = true;
        record.isPurchased = true;
        record.UnlockCost = 0;
    }
}

void InventoryManager::SetInventoryInitState(bool isInitialized) {
    cab::SettingsStore::SetInt(kInitKey, isInitialized ? 1 : 0);
    cab::SettingsStore::Save();
}

void InventoryManager::Save() {
    WriteFile();
}

bool InventoryManager::WriteFile() {
    static const std::vector<Item> kNone;
    const std::vector<Item>* items = Items();
    try {
        XMLSAVESYSTEM::Save(items ? *items : kNone, kFileName);
        return true;
    } catch (const std::exception& e) {
        cab::Debug::LogError(std::string("Inventory file \"") + kFileName + "\" was not saved: " + e.what());
        return false;
    }
}

void InventoryManager::Load() {
    LoadFile();
}

bool InventoryManager::LoadFile() {
    std::vector<Item>* items = Items();
    if (!items) {
        cab::Debug::LogError("InventoryManager: no Inventory set, the inventory file was not loaded");
        return false;
    }
    // A file that is gone (deleted, or lost with its folder's last change) is healed like a broken
    // one when a last good copy exists; without one, a fresh inventory is the only choice.
    if (!cab::Files::Exists(XMLSAVESYSTEM::PathFor(kFileName)) &&
        cab::Files::Exists(XMLSAVESYSTEM::LastGoodPathFor(kFileName)))
        return RestoreLastGood(*items, std::string("Inventory file ") +
                                           XMLSAVESYSTEM::PathFor(kFileName).string() + " is missing");
    try {
        *items = XMLSAVESYSTEM::Load(*items, kFileName);
        return true;
    } catch (const cab::XmlError& e) {
        // Keep what the file held: move it aside so that the next save starts a new one.
        std::string where;
        try {
            where = "; it was moved aside to " + XMLSAVESYSTEM::MoveAside(kFileName).string();
        } catch (const std::exception& moveError) {
            where = std::string("; ") + moveError.what();
        }
        return RestoreLastGood(*items, std::string("Inventory file could not be read: ") + e.what() + where);
    } catch (const std::exception& e) {
        cab::Debug::LogError(std::string("Inventory file could not be loaded: ") + e.what() +
                             "; the inventory keeps its starting list");
        return false;
    }
}

bool InventoryManager::RestoreLastGood(std::vector<Item>& items, const std::string& what) {
    try {
        items = XMLSAVESYSTEM::RestoreLastGood(items, kFileName);
        restoredFromLastGood_ = true;
        cab::Debug::LogError(what + "; the last good copy took its place");
        return true;
    } catch (const std::exception& copyError) {
        cab::Debug::LogError(what + "; no last good copy could be used (" + copyError.what() +
                             "); the inventory keeps its starting list");
        return false;
    }
}

void InventoryManager::KeepLastGood() {
    static const std::vector<Item> kType;
    std::string why;
    if (!XMLSAVESYSTEM::KeepLastGood(kType, kFileName, &why))
        cab::Debug::LogWarning("Inventory file: no last good copy kept (" + why + ")");
}

void InventoryManager::Clear() {
    try {
        XMLSAVESYSTEM::Delete(kFileName);
    } catch (const std::exception& e) {
        cab::Debug::LogError(std::string("Inventory file could not be deleted: ") + e.what());
        return;
    }
    cab::SettingsStore::DeleteKey(SavedKeys::InventoryStartingItems);
    SetInventoryInitState(false);
}
