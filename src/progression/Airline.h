#pragma once
// One airline of the mode selection, authored in the scene data. Its name is also the saved key
// of its unlocked flag, so names are unique.
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

struct Airline {
    std::string Name;
    cab::Ref<cab::SceneObject> Object;  // the airline's card; its button is made usable or not
    bool IsPurchased = false;           // available; authored true for an airline free from the start
    cab::Ref<cab::SceneObject> Lock;    // shown over an unavailable airline

    CAB_RECORD(Airline) {
        t.Field("Name", &Airline::Name);
        t.Field("Object", &Airline::Object);
        t.Field("IsPurchased", &Airline::IsPurchased);
        t.Field("Lock", &Airline::Lock);
    }
};
