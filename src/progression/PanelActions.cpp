/*
 * Passes interstitial requests and analytics events on to the services that carry them out. Both
 * functions look their service up on each call, so where it is absent the caller gets an error
 * line and simply carries on.
 */
#include "progression/PanelActions.h"

#include "platform/core/Debug.h"
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"

namespace PanelActions {

void Interstitial(const std::string& levelText, const std::string& placement) {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
        ads->InterstitialHandler(levelText, placement);
        return;
    }
    cab::Debug::LogError("no AdsManagerWrapper for the \"" + placement + "\" interstitial");
}

void LogEvent(const std::string& name) {
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get()) {
        analytics->LogEvent(name);
        return;
    }
    cab::Debug::LogError("no FbAnalytics for the event " + name);
}

}  // namespace PanelActions
