/*
 * Finds catalogue records by comparing IDs, so a record's position does not matter.
 */
#include "galley/InventoryItemList.h"

#include <algorithm>

Item* InventoryItemList::GetItemByID(int ID) const {
    auto it = std::find_if(itemList.begin(), itemList.end(), [ID](const Item& i) { return i.ID == ID; });
    return it == itemList.end() ? nullptr : &*it;
}
