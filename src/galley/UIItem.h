#pragma once
// The pictures of one item: the small icon (list, queue and order bubble) and the large one of
// the information panel.
#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"

namespace cab {
class Sprite;
}

class UIItem {
public:
    int ID = 0;
    cab::AssetRef<cab::Sprite> Icon;
    cab::AssetRef<cab::Sprite> infoImage;

    // Declared in UIItem.cpp, where the sprite type is complete.
    CAB_RECORD(UIItem);
};
