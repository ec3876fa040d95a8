#pragma once
// Requests an ad when its object is shown: an interstitial, or the MREC at the bottom left (which
// goes again when the object is hidden).
#include "platform/core/TypeDesc.h"
#include "platform/scene/Component.h"

enum class AdType { RectBanner = 0, Int = 1 };
CAB_ENUM(AdType, RectBanner = 0, Int = 1)

class OnEventAd : public cab::Component {
public:
    AdType type = AdType::RectBanner;

    void OnEnable() override;
    void OnDisable() override;

    CAB_COMPONENT(OnEventAd, cab::Component) { t.Field("type", &OnEventAd::type); }
};
