/*
 * Asks the live ad facade to hide its rectangle banner on each enable.
 */
#include "services/bannerHidding.h"

#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void bannerHidding::OnEnable() {
    if (AdsManagerWrapper* ads = LiveFacade("bannerHidding")) ads->HideRectBanner();
}
