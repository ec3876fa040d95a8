#include "services/RectAdHAndler.h"

#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void RectAdHAndler::OnEnable() {
    AdsManagerWrapper* ads = LiveFacade("RectAdHAndler");
    if (!ads) return;
    ads->InterstitialHandler("", placement);
    ads->ShowRectBanner(cab::services::BannerPosition::BottomRight);
}

void RectAdHAndler::OnDisable() {
    // The facade may already be gone when the scene is torn down.
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->HideRectBanner();
}
