#pragma once
// The picture catalogue, a data asset; position k holds the pictures of item k.
#include <vector>

#include "galley/UIItem.h"
#include "platform/scene/DataAsset.h"

class InventoryItemIconsList : public cab::DataAsset {
public:
    std::vector<UIItem> itemList;

    CAB_RECORD(InventoryItemIconsList) { t.Field("itemList", &InventoryItemIconsList::itemList); }
};
