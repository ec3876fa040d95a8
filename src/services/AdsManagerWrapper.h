#pragma once
// The game's only door to the ad mediation service: initialisation with the player's consent,
// interstitials behind a wall-clock gate, rewarded videos whose reward runs on the main thread in
// the tick after the service reports it, banner and MREC views, app-open ads on return to the
// foreground, and every ad's revenue reported to event analytics, attribution and game analytics.
// Callers never wait: whether an ad shows is decided here.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediation.h"
#include "platform/services/GameAnalytics.h"
#include "platform/ui/Text.h"
#include "services/DateTimeUtc.h"
#include "services/ServiceInbox.h"

class AdsManagerWrapper : public cab::Component {
public:
    static inline cab::Ref<AdsManagerWrapper> Instance;
    // Settings of the mediation service; left empty in the scene data, they are taken from the
    // service settings when the facade is created. The key is a secret and is never reflected.
    std::string SdkKey;
    std::string InterID;
    std::string RewardedID;
    std::string BannerID;
    std::string RectBannerID;
    std::string AppOpenID;
    std::vector<std::string> TestDevices;
    cab::Ref<cab::Text> _log;
    // The reward of the rewarded video last shown; taken (cleared) when it is paid.
    std::function<void()> RewardHandle;
    // Set on the service's thread by the reward report, consumed by the next Update.
    std::atomic<bool> isRewarded{false};
    bool InitSucceded = false;
    // Gate stamps, in memory only: every run starts with both gates open.
    static inline double Time1ForAds = DateTimeUtc::MinValue;
    static inline double TimeForInterAds = DateTimeUtc::MinValue;
    std::string InterDelayKey = "InterDelay";
    // Written by the game-analytics refresh listener on the service's thread.
    std::atomic<double> InterDelayValue{20.0};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void initialize(bool agree);
    void ShowInterstitial(std::string currentLevel, std::string Environment);
    void InterstitialHandler(std::string currentLevel, std::string Environment);
    void ShowRewardedVideo(std::function<void()> _Reward, std::string Level, std::string environment);
    bool IsRewardedVideoAvailable();
    void ShowBanner(cab::services::BannerPosition position);
    void HideBanner();
    void ShowRectBanner(cab::services::BannerPosition position);
    void HideRectBanner();
    void ShowAppOpen();
    bool isDealayCompleteForInterAds();
    void setTimeForInterAds();
    bool isDealayCompleteForAds();
    void setTime1ForAds();
    static cab::services::GameAdKind GetAdType(const std::string& AdFormat);
    void Log(std::string text);

    // The app comes back to the foreground (false) or goes to the background (true); the engine
    // or front end sends it by name when the window regains or loses focus.
    void OnApplicationPause(bool pauseStatus);

    // Handlers of the mediation service's events (run on the main thread, except the reward
    // report, which only raises isRewarded wherever it comes from).
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdHiddenEvent();
    void OnInterstitialHiddenEvent();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const cab::services::AdInfo& adInfo);

    cab::Routine InitializeGameAnalytics();

    // Both gate stamps back to "never" (a new run); for tests.
    static void ResetGates();

    CAB_COMPONENT(AdsManagerWrapper, cab::Component) {
        t.Field("InterID", &AdsManagerWrapper::InterID);
        t.Field("RewardedID", &AdsManagerWrapper::RewardedID);
        t.Field("BannerID", &AdsManagerWrapper::BannerID);
        t.Field("RectBannerID", &AdsManagerWrapper::RectBannerID);
        t.Field("AppOpenID", &AdsManagerWrapper::AppOpenID);
        t.Field("TestDevices", &AdsManagerWrapper::TestDevices);
        t.Field("_log", &AdsManagerWrapper::_log);
        t.Field("InitSucceded", &AdsManagerWrapper::InitSucceded);
        t.Field("InterDelayKey", &AdsManagerWrapper::InterDelayKey);
        t.Method("initialize", &AdsManagerWrapper::initialize);
        t.Method("IsRewardedVideoAvailable", &AdsManagerWrapper::IsRewardedVideoAvailable);
        t.Method("HideBanner", &AdsManagerWrapper::HideBanner);
        t.Method("HideRectBanner", &AdsManagerWrapper::HideRectBanner);
        t.Method("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen);
        t.Method("isDealayCompleteForInterAds", &AdsManagerWrapper::isDealayCompleteForInterAds);
        t.Method("setTimeForInterAds", &AdsManagerWrapper::setTimeForInterAds);
        t.Method("isDealayCompleteForAds", &AdsManagerWrapper::isDealayCompleteForAds);
        t.Method("setTime1ForAds", &AdsManagerWrapper::setTime1ForAds);
        t.Method("Log", &AdsManagerWrapper::Log);
        t.Method("OnApplicationPause", &AdsManagerWrapper::OnApplicationPause);
    }

private:
    void OnInitialized(const cab::services::SdkConfiguration& config);
    void SubscribeAdEvents();
    void ApplySpacing(const cab::services::GameAnalytics& ga);

    ServiceInbox inbox_;
    bool initReportPending_ = false;  // our "initialised" handler is with the service
    bool adEventsSubscribed_ = false;
    bool rewardSubscribed_ = false;
    bool spacingSubscribed_ = false;
};
