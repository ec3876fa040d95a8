#pragma once
// Hides the MREC when its object is shown.
#include "platform/scene/Component.h"

class bannerHidding : public cab::Component {
public:
    void OnEnable() override;

    CAB_COMPONENT(bannerHidding, cab::Component) {}
};
