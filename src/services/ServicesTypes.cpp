/*
 * Introduces the component classes of this folder to the reflection registry in one call, from a
 * list kept by hand. A new component therefore needs two edits here, its include and its own
 * Register line.
 */
#include "services/ServicesTypes.h"

#include "platform/core/ClassInfo.h"
#include "services/AdsManagerWrapper.h"
#include "services/Analytics_Handler.h"
#include "services/BannerDummyBar.h"
#include "services/FbAnalytics.h"
#include "services/HrefManager.h"
#include "services/OnEventAd.h"
#include "services/RectAdHAndler.h"
#include "services/RemoteValues.h"
#include "services/ScreenHandler.h"
#include "services/UserConsentManager.h"
#include "services/VideoAvailability.h"
#include "services/VideoHandler.h"
#include "services/bannerHidding.h"
#include "services/fblistener.h"
#include "services/interdelay.h"
#include "services/mMailMessenger.h"

void RegisterServicesTypes() {
    cab::Register<AdsManagerWrapper>();
    cab::Register<RemoteValues>();
    cab::Register<FbAnalytics>();
    cab::Register<fblistener>();
    cab::Register<Analytics_Handler>();
    cab::Register<ScreenHandler>();
    cab::Register<OnEventAd>();
    cab::Register<RectAdHAndler>();
    cab::Register<bannerHidding>();
    cab::Register<interdelay>();
    cab::Register<VideoHandler>();
    cab::Register<VideoAvailability>();
    cab::Register<BannerDummyBar>();
    cab::Register<UserConsentManager>();
    cab::Register<mMailMessenger>();
    // HyperLinkDetails has no header named after it among the includes; its declaration arrives
    // through one of the service headers above, so removing an include that looks unrelated can
    // break this line.
    cab::Register<HyperLinkDetails>();
    cab::Register<HrefManager>();
}
