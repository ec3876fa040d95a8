#pragma once
// Keeps its object across scene loads; nothing else.
#include "platform/scene/Component.h"

class BannerDummyBar : public cab::Component {
public:
    void Start() override;

    CAB_COMPONENT(BannerDummyBar, cab::Component) {}
};
