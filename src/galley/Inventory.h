#pragma once
// The player's inventory list; its starting content is scene data.
#include <vector>

#include "galley/Item.h"
#include "platform/scene/Component.h"

class Inventory : public cab::Component {
public:
    std::vector<Item> inventoryItems;

    CAB_COMPONENT(Inventory, cab::Component) { t.Field("inventoryItems", &Inventory::inventoryItems); }
};
