#pragma once
// A marker component of the inventory screen, without fields or behaviour.
#include "platform/scene/Component.h"

class MainInventroyManager : public cab::Component {
public:
    CAB_COMPONENT(MainInventroyManager, cab::Component) {}
};
