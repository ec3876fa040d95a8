#pragma once
// The local ad service's pictures: the full-screen ad on screen (interstitial, rewarded, app-open)
// with its countdown and close button, over everything and taking every press while it shows; and
// the banner views that are asked to be shown and have an ad. Closing goes through the service, so
// a rewarded ad closed early earns nothing, as on a device.
#include <functional>
#include <optional>

#include "frontend/UiRenderer.h"
#include "platform/services/LocalAdMediation.h"

namespace cab::frontend {

class AdOverlay {
public:
    // The service is looked up every frame (the run's services may be replaced); none: no ads.
    using Source = std::function<services::LocalAdMediation*()>;
    explicit AdOverlay(Source ads) : source_(std::move(ads)) {}

    // Reads the service's state for this frame and draws it.
    void Draw(ImDrawList* dl, Vector2 viewSize, float uiScale, const FontSource& fonts);
    // A full-screen ad was on screen at the last Draw.
    bool Active() const { return shown_.has_value(); }
    // Presses while an ad is up are the overlay's; releasing on the close button closes the ad.
    bool Press(Vector2 gui);
    bool Release(Vector2 gui);

private:
    Source source_;
    services::LocalAdMediation* ads_ = nullptr;  // this frame's
    std::optional<services::ShownAd> shown_;
    Vector2 closeMin_{0, 0}, closeMax_{0, 0};
    bool pressedClose_ = false;
};

}  // namespace cab::frontend
