/*
 * Keeps one selected catalogue item and turns its required items into it. SetSelectedItem stores a
 * copy of the record, and GetSelectedItem uses that copy's ID to fetch the live record from
 * InventoryManager, so the stock check and the craft work on current data. CraftItem changes the
 * stock, brings the screens up to date and then has the manager save.
 */
#include "galley/CraftingSystem.h"

#include "galley/CraftingSystemUIListGenerator.h"
#include "galley/InventoryManager.h"
#include "galley/InventoryUIListGenerator.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

void CraftingSystem::Awake() {
    if (!_instance) {
        _instance = this;
    } else if (_instance.Get() != this) {
        cab::Destroy(&gameObject());
    }
    cab::DontDestroyOnLoad(&gameObject());
}

void CraftingSystem::OnDestroy() {
    if (_instance == this) _instance.Reset();
}

void CraftingSystem::SetSelectedItem(int ID) {
    InventoryManager* manager = InventoryManager::_instance.Get();
    const Item* record = manager ? manager->GetItem(ID) : nullptr;
    // An unknown ID clears the selection instead of keeping the previous item, so a later
    // CraftItem finds nothing to craft.
    if (!record) {
        hasSelection_ = false;
        return;
    }
    selectedItem = *record;
    hasSelection_ = true;
}

Item* CraftingSystem::GetSelectedItem() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!hasSelection_ || !manager) return nullptr;
    return manager->GetItem(selectedItem.ID);
}

bool CraftingSystem::HasRequiredItems() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    const Item* selected = GetSelectedItem();
    if (!manager || !selected) return false;
    for (int id : selected->requiredItems) {
        if (!manager->HasItem(id)) {
            cab::Debug::Log("Does Not Have Required Items for Crafting");
            return false;
        }
    }
    return true;
}

void CraftingSystem::CraftItem() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!manager) {
        cab::Debug::LogError("CraftingSystem: no InventoryManager; nothing crafted");
        return;
    }
    Item* selected = GetSelectedItem();
    if (selected && !selected->requiredItems.empty()) {
        if (HasRequiredItems()) {
            // The crafted item is the player's from now on: the entry added (and written to the
            // inventory file) carries that, so the file alone says what crafting unlocked.
            selected->isAvailable = true;
            selected->isPurchased = true;
            // Copied so that the removal loop does not depend on the record while AddItem and
            // RemoveItem run. With required ids 3 and 7, the crafted item is added first, then 3
            // and 7 are removed once each.
            const std::vector<int> required = selected->requiredItems;
            manager->AddItem(selected->ID);
            for (int id : required) manager->RemoveItem(id);
        }
        if (InventoryUIListGenerator* list = manager->UI.Get())
            list->GenerateInvnetoryList();
        else
            cab::Debug::LogError("InventoryManager UI Refference not Found");
    }
    // Must follow the changes to flags and stock: an item just crafted now counts as owned, which
    // turns the craft button off.
    if (CraftingSystemUIListGenerator* screen = UI.Get()) screen->IsCraftable();
    manager->Save();
}
