#pragma once
// The item catalogue, a data asset authored in content/data/. Position k holds the item with ID k.
// The records are shared game state: unlocking changes them in place for every screen at once,
// so they stay writable through the shared asset handle.
#include <vector>

#include "galley/Item.h"
#include "platform/scene/DataAsset.h"

class InventoryItemList : public cab::DataAsset {
public:
    mutable std::vector<Item> itemList;

    // The first record whose ID equals `ID`, in array order, or nullptr.
    Item* GetItemByID(int ID) const;

    CAB_RECORD(InventoryItemList) { t.Field("itemList", &InventoryItemList::itemList); }
};
