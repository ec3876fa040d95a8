#pragma once
// One entry of the item catalogue: everything the galley can prepare. The field order is also
// the element order of the inventory file, so keep it.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

enum class ItemTier { Common = 0, Uncommon = 1, Rare = 2, Legendary = 3, Mythical = 4, Immortal = 5 };
CAB_ENUM(ItemTier, Common, Uncommon, Rare, Legendary, Mythical, Immortal)

enum class ItemCategory { Food = 0, Accessories = 1, Beverages = 2 };
CAB_ENUM(ItemCategory, Food, Accessories, Beverages)

class Item {
public:
    std::vector<int> requiredItems;  // consumed by crafting; empty: not craftable
    ItemTier tier = ItemTier::Common;
    std::string Name;  // empty: no name (no element in the file)
    int ID = 0;
    ItemCategory category = ItemCategory::Food;
    bool isAvailable = false;
    int RequiredXP = 0;  // player level from which the item becomes available
    float PrepareTime = 0;
    int UnlockCost = 0;
    float HappinessMultiplier = 0;
    bool isPurchased = false;

    CAB_RECORD(Item) {
        t.Field("requiredItems", &Item::requiredItems);
        t.Field("tier", &Item::tier);
        t.Field("Name", &Item::Name);
        t.Field("ID", &Item::ID);
        t.Field("category", &Item::category);
        t.Field("isAvailable", &Item::isAvailable);
        t.Field("RequiredXP", &Item::RequiredXP);
        t.Field("PrepareTime", &Item::PrepareTime);
        t.Field("UnlockCost", &Item::UnlockCost);
        t.Field("HappinessMultiplier", &Item::HappinessMultiplier);
        t.Field("isPurchased", &Item::isPurchased);
    }
};
