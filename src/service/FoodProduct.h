#pragma once
// The tray record of one catalogue item; PlayerOrderManagement.foodProduct is indexed by food id.
#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

struct FoodProduct {
    bool HasProduct = false;  // at least one prepared unit is on the tray
    int ProductId = 0;        // copy of the catalogue ID, filled at start
    int ProductCount = 0;     // prepared units on the tray, never below 0
    // The panel row of the latest order of this item; a later order replaces it.
    cab::Ref<cab::SceneObject> ItemInList;

    CAB_RECORD(FoodProduct) {
        t.Field("HasProduct", &FoodProduct::HasProduct);
        t.Field("ProductId", &FoodProduct::ProductId);
        t.Field("ProductCount", &FoodProduct::ProductCount);
        t.Field("ItemInList", &FoodProduct::ItemInList);
    }
};
