#pragma once
// The ad mediation service as it behaves on a device, without the network: initialisation takes
// its configured delay, each load its latency and is filled with the configured chance, a shown
// ad stays on screen for its duration on the wall clock (cab::Clock) unless closed earlier, and
// every event is delivered on the service's own thread. Nothing is drawn here: the window asks
// for the ad on screen and the banner views and draws them.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdMediation.h"
#include "platform/services/LocalService.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

// The full-screen ad on screen.
struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    std::string networkName;
    double duration = 0.0;
    double secondsLeft = 0.0;
};

struct BannerView {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    bool visible = false;  // asked to be shown
    bool loaded = false;   // has an ad to show
    std::map<std::string, std::string> extraParameters;
};

class LocalAdMediation final : public AdMediation, public LocalService {
public:
    // seed: fixes fills and network choices; none draws one from the system.
    explicit LocalAdMediation(MediationSettings settings, std::optional<std::uint32_t> seed = std::nullopt);
    ~LocalAdMediation() override;

    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(std::string key) override;
    void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override;
    void Initialize(InitCallback onInitialized) override;
    bool IsInitialized() const override;

    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    void CreateBanner(AdFormat format, const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    AdEvents& Events(AdFormat format) override { return events_[Index(format)]; }

    // For the window: the full-screen ad on screen, with its countdown, and the banner views.
    std::optional<ShownAd> CurrentlyShown() const;
    // The player closes the ad on screen. A rewarded ad closed before its duration earns nothing.
    // False when no ad is on screen.
    bool CloseShownAd();
    std::vector<BannerView> Banners() const;

    const MediationSettings& Settings() const { return settings_; }

private:
    enum class LoadState { Idle, Loading, Ready };
    struct FullScreenAd {
        LoadState state = LoadState::Idle;
        std::uint64_t generation = 0;
        AdInfo info;
    };
    struct Banner {
        BannerView view;
        bool loading = false;
        std::uint64_t loadGeneration = 0;
        std::uint64_t showGeneration = 0;  // a refresh scheduled for an earlier showing is void
        AdInfo info;
    };
    struct Showing {
        std::uint64_t id = 0;
        AdInfo info;
        double endsAt = 0.0;
        double duration = 0.0;
        ServiceWorker::TaskId endTask = 0;
    };
    using Key = std::pair<AdFormat, std::string>;

    // Callers hold mutex_.
    AdInfo NewInfo(AdFormat format, const std::string& adUnitId);
    void StartBannerLoad(const std::string& adUnitId, Banner& banner);
    void BannerImpression(const std::string& adUnitId, Banner& banner);
    void FailLoad(AdFormat format, const std::string& adUnitId, AdErrorCode code, const std::string& message);
    void FailDisplay(AdFormat format, const std::string& adUnitId, const std::string& placement,
                     AdErrorCode code, const std::string& message);

    void FinishLoad(Key key, std::uint64_t generation, bool filled);
    void FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation, bool filled);
    void RefreshBanner(const std::string& adUnitId, std::uint64_t showGeneration);
    void FinishInit();
    // byPlayer: closed with CloseShownAd rather than by reaching its end.
    bool FinishShow(std::uint64_t showingId, bool byPlayer);

    MediationSettings settings_;
    mutable std::mutex mutex_;
    std::mt19937 random_;
    bool consent_ = false;
    std::string sdkKey_;
    std::vector<std::string> testDevices_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<InitCallback> initCallbacks_;
    std::map<Key, FullScreenAd> fullScreen_;
    std::map<std::string, Banner> banners_;
    std::optional<Showing> showing_;
    std::uint64_t nextShowingId_ = 1;
    std::array<AdEvents, kAllAdFormats.size()> events_;
};

}  // namespace cab::services
