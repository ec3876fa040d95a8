#pragma once
// On each line of the on-screen order list: the line's food id.
#include "platform/scene/Component.h"

class ItemId : public cab::Component {
public:
    int id = 0;

    CAB_COMPONENT(ItemId, cab::Component) { t.Field("id", &ItemId::id); }
};
