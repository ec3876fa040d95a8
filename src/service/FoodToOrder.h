#pragma once
// One order of a passenger, authored in the scene data.
#include <string>

#include "platform/core/ClassInfo.h"

struct FoodToOrder {
    std::string Dialogue;   // said in the speech bubble when the order is taken
    std::string OrderItem;  // shown in the attendant's order panel and order list
    int FoodId = 0;         // catalogue index of the item; also indexes the tray records and icons

    CAB_RECORD(FoodToOrder) {
        t.Field("Dialogue", &FoodToOrder::Dialogue);
        t.Field("OrderItem", &FoodToOrder::OrderItem);
        t.Field("FoodId", &FoodToOrder::FoodId);
    }
};
