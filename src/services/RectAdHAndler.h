#pragma once
// Shown: an interstitial request for its placement, then the MREC at the bottom right; hidden:
// the MREC goes.
#include <string>

#include "platform/scene/Component.h"

class RectAdHAndler : public cab::Component {
public:
    int index = 0;  // not read
    std::string placement;

    void OnEnable() override;
    void OnDisable() override;

    CAB_COMPONENT(RectAdHAndler, cab::Component) {
        t.Field("index", &RectAdHAndler::index);
        t.Field("placement", &RectAdHAndler::placement);
    }
};
