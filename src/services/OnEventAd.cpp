/*
 * Asks the ad facade for the configured ad on enable and withdraws only the rectangle banner on
 * disable; with no facade, it requests nothing.
 */
#include "services/OnEventAd.h"

#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void OnEventAd::OnEnable() {
    AdsManagerWrapper* ads = LiveFacade("OnEventAd");
    if (!ads) return;
    if (type == AdType::Int)
        ads->InterstitialHandler("", "");
    else if (type == AdType::RectBanner)
        ads->ShowRectBanner(cab::services::BannerPosition::BottomLeft);
}

void OnEventAd::OnDisable() {
    if (type != AdType::RectBanner) return;
    if (AdsManagerWrapper* ads = LiveFacade("OnEventAd")) ads->HideRectBanner();
}
