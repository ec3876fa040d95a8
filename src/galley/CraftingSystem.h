#pragma once
// The one crafting manager of the run: it holds the item picked on the crafting screen and crafts
// it, turning one inventory entry of each required item into the crafted item, which is then the
// player's to use (available and bought). The inventory file is written after every craft, so a
// craft is kept whole or not at all.
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "galley/Item.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class CraftingSystemUIListGenerator;

class CraftingSystem : public cab::Component {
public:
    static inline cab::Ref<CraftingSystem> _instance;
    cab::Ref<CraftingSystemUIListGenerator> UI;
    cab::AssetRef<InventoryItemList> itemsList;
    cab::AssetRef<InventoryItemIconsList> iconsList;  // not read

    void Awake() override;
    void OnDestroy() override;

    void SetSelectedItem(int ID);
    // The catalogue record of the selected item, or nullptr when none is selected (or it left the
    // catalogue). Do not keep it across ticks.
    Item* GetSelectedItem();
    bool HasRequiredItems();
    void CraftItem();

    CAB_COMPONENT(CraftingSystem, cab::Component) {
        t.Field("UI", &CraftingSystem::UI);
        t.Field("itemsList", &CraftingSystem::itemsList);
        t.Field("iconsList", &CraftingSystem::iconsList);
        t.Method("SetSelectedItem", &CraftingSystem::SetSelectedItem);
        t.Method("HasRequiredItems", &CraftingSystem::HasRequiredItems);
        t.Method("CraftItem", &CraftingSystem::CraftItem);
    }

private:
    // A copy of the selected record; its ID finds the live record again.
    Item selectedItem;
    bool hasSelection_ = false;
};
