#pragma once
// The passengers of one level and how often one of them is picked.
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

struct CustomersPerLevel {
    std::vector<cab::Ref<cab::SceneObject>> Customers;  // each carries a CustomerBehavior
    float DelayBetweenOrders = 0;                       // seconds between picks

    CAB_RECORD(CustomersPerLevel) {
        t.Field("Customers", &CustomersPerLevel::Customers);
        t.Field("DelayBetweenOrders", &CustomersPerLevel::DelayBetweenOrders);
    }
};
