#pragma once
// One passenger state's picture; CustomerOrderManager.customerStates is indexed by the state id.
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"

namespace cab {
class Sprite;
}

struct CustomerStates {
    std::string StateName;  // for the authors only
    int stateID = 0;        // for the authors only: the array index is what counts
    cab::AssetRef<cab::Sprite> stateImage;

    CAB_RECORD(CustomerStates);
};
