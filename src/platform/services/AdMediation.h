#pragma once
// The ad mediation service: consent, key and test devices, initialisation, full-screen ads
// (interstitial, rewarded, app-open) loaded and shown per ad unit id, and banner views (banner,
// MREC) placed on screen. Every event may arrive on a thread other than the caller's.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdFormat.h"
#include "platform/services/Signal.h"

namespace cab::services {

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
std::string_view PositionName(BannerPosition position);

// What the service says about an ad it loaded or showed.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string formatText;   // FormatText(format): "INTER", "REWARDED", ...
    std::string networkName;  // the network that filled the request
    std::string placement;    // as given to ShowAd; empty for banners
    double revenue = 0.0;     // of one impression
    std::string currency = "USD";
};

enum class AdErrorCode { NoFill, NotInitialized, InvalidRequest, NotReady, AlreadyShowing };
std::string_view ErrorName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Handed to the initialisation callback.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    bool hasUserConsent = false;
    bool isTestDevice = false;  // test device ids were set
};

// The events of one format. Which apply: loaded, loadFailed, revenuePaid for all; displayed,
// displayFailed, hidden for full-screen ads (hidden = closed) and for banner views (shown/hidden);
// rewardEarned only for rewarded ads, before their hidden event and only when watched to the end.
struct AdEvents {
    Signal<const AdInfo&> loaded;
    Signal<const std::string& /*adUnitId*/, const AdError&> loadFailed;
    Signal<const AdInfo&> displayed;
    Signal<const AdInfo&, const AdError&> displayFailed;
    Signal<const AdInfo&> hidden;
    Signal<const AdInfo&, const AdReward&> rewardEarned;
    Signal<const AdInfo&> revenuePaid;
};

class AdMediation {
public:
    using InitCallback = std::function<void(const SdkConfiguration&)>;

    virtual ~AdMediation() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetSdkKey(std::string key) = 0;
    virtual void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) = 0;
    // Starts the service; `onInitialized` runs once, later, on the service's thread. Calling it
    // again is allowed: each call's callback runs once (at once when already initialised).
    virtual void Initialize(InitCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats only (std::invalid_argument otherwise). A load while one is loading or
    // ready for the same unit does nothing. Outcome: loaded or loadFailed.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    // Shows the ready ad (which is used up): displayed and revenuePaid, later hidden. When it
    // cannot: displayFailed.
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    // Banner and Mrec only (std::invalid_argument otherwise). Creating an existing view moves it.
    virtual void CreateBanner(AdFormat format, const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual AdEvents& Events(AdFormat format) = 0;
};

}  // namespace cab::services
