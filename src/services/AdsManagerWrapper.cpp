/*
 * Loads and shows ads through the mediation service, spaces them out, pays video rewards and
 * reports ad revenue. Awake keeps one instance alive across scenes; initialize must then succeed
 * before the show methods do anything. Service callbacks reach the object through inbox_: most are
 * posted and run when Update drains it, while the reward and remote-value callbacks run at once
 * and only store into atomics. Once OnDestroy closes the inbox, callbacks the services still hold
 * have no effect.
 */
#include "services/AdsManagerWrapper.h"

#include <charconv>
#include <optional>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"
#include "state/SavedKeys.h"

namespace {

using cab::services::AdFormat;
using cab::services::Services;

// The app-open gate's spacing, in seconds.
constexpr double kAppOpenSpacing = 30.0;

// A whole number, as the remote value's text gives it ("20", " 45 ", "-1"); none for anything else.
std::optional<long long> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "20s" stops at the "s" and gives none, not 20.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Fills a setting the scene data left empty.
void Fill(std::string& field, const std::string& setting) {
    // A value set in the scene wins over the one from the settings.
    if (field.empty()) field = setting;
}

}  // namespace

void AdsManagerWrapper::Awake() {
    StartCoroutine(InitializeGameAnalytics());
    // A later copy destroys its whole object and returns before it touches Instance or the ids.
    if (AdsManagerWrapper* live = Instance.Get(); live && live != this) {
        cab::Destroy(&gameObject());
        return;
    }
    Instance = this;
    cab::DontDestroyOnLoad(&gameObject());

    const auto& mediation = Services::Instance().Settings().mediation;
    Fill(SdkKey, mediation.sdkKey);
    Fill(InterID, mediation.Format(AdFormat::Interstitial).unitId);
    Fill(RewardedID, mediation.Format(AdFormat::Rewarded).unitId);
    Fill(BannerID, mediation.Format(AdFormat::Banner).unitId);
    Fill(RectBannerID, mediation.Format(AdFormat::Mrec).unitId);
    Fill(AppOpenID, mediation.Format(AdFormat::AppOpen).unitId);
    if (TestDevices.empty()) TestDevices = mediation.testDevices;
}

void AdsManagerWrapper::Update() {
    // Runs the posted service callbacks here, in the component's own tick, where they may use its
    // plain fields.
    inbox_.Drain();
    // Reads and clears the flag in one atomic step, so a reward reported at the same moment is not
    // wiped out by a separate reset.
    if (isRewarded.exchange(false)) {
        // One video pays once: a service that reports the same reward again (or late, in a later
        // tick) finds the handle taken. Taken before the call, since the reward may start the next
        // video, which sets a new one.
        if (auto reward = std::exchange(RewardHandle, nullptr)) reward();
    }
}

void AdsManagerWrapper::OnDestroy() {
    // The services keep our listeners; from now on they find the inbox closed and do nothing.
    inbox_.Close();
    // A duplicate being destroyed must not clear the reference to the live instance.
    if (Instance == this) Instance.Reset();
}

// Initializes the analytics after 2 seconds and asks for remote values 5 seconds later. The
// listener is added before the request, so the answer cannot arrive unheard.
cab::Routine AdsManagerWrapper::InitializeGameAnalytics() {
    co_await cab::WaitForSeconds(2.0f);
    auto& ga = Services::Instance().GetGameAnalytics();
    ga.Initialize();
    co_await cab::WaitForSeconds(5.0f);
    if (!spacingSubscribed_) {
        spacingSubscribed_ = true;
        // Runs on the service's thread, which owns `ga` while it runs.
        ga.OnRemoteValuesReady().Add(
            [core = inbox_.Handle(), this, &ga] { core->RunIfOpen([this, &ga] { ApplySpacing(ga); }); });
    }
    ga.RefreshRemoteValues();
}

void AdsManagerWrapper::ApplySpacing(const cab::services::GameAnalytics& ga) {
    const std::string text = ga.GetRemoteValue(InterDelayKey, "20");
    // Text that is not a whole number leaves the previous spacing in force. The value is atomic
    // because this runs on the service's thread while the interstitial gate reads it elsewhere. A
    // value of -1 is accepted and makes the gate pass for any elapsed time from 0 up.
    if (auto value = ParseWholeNumber(text)) InterDelayValue.store(static_cast<double>(*value));
}

// Consent, key and test devices are passed on before Initialize, so the service has them when it
// starts.
void AdsManagerWrapper::initialize(bool agree) {
    auto& ads = Services::Instance().GetAdMediation();
    ads.SetHasUserConsent(agree);
    Log("InitCalled");
    // One handler with the service at a time: a second call while the first is pending, or after
    // success, must not add another (each would subscribe the ad events again).
    const bool subscribe = !initReportPending_ && !InitSucceded;
    ads.SetSdkKey(SdkKey);
    ads.SetTestDeviceAdvertisingIds(TestDevices);
    if (subscribe) {
        initReportPending_ = true;
        ads.Initialize([core = inbox_.Handle(), this](const cab::services::SdkConfiguration& config) {
            // The configuration is copied into the posted work, which runs later, when the
            // callback's reference may no longer be valid.
            core->Post([this, config] { OnInitialized(config); });
        });
    } else {
        ads.Initialize(nullptr);
    }
}

void AdsManagerWrapper::OnInitialized(const cab::services::SdkConfiguration& config) {
    // Cleared on success and failure alike; after a failure this is what lets the next initialize
    // add a handler again.
    initReportPending_ = false;
    if (!config.isSuccessfullyInitialized) {
        // The service refused to start (unknown key): nothing can be loaded, so ads stay off and a
        // later initialize may try again.
        Log("InitFailed");
        return;
    }
    InitSucceded = true;
    Log("InitSuccess");
    auto& ads = Services::Instance().GetAdMediation();
    // Full-screen ads are requested ahead of time so that one can be ready when asked for. Banners
    // are created when they are shown.
    ads.LoadAd(AdFormat::Interstitial, InterID);
    ads.LoadAd(AdFormat::Rewarded, RewardedID);
    ads.LoadAd(AdFormat::AppOpen, AppOpenID);
    SubscribeAdEvents();
}

void AdsManagerWrapper::SubscribeAdEvents() {
    // A second subscription would report each revenue event twice.
    if (adEventsSubscribed_) return;
    adEventsSubscribed_ = true;
    auto& ads = Services::Instance().GetAdMediation();
    auto core = inbox_.Handle();
    ads.Events(AdFormat::Interstitial).hidden.Add([core, this](const cab::services::AdInfo&) {
        core->Post([this] { OnInterstitialHiddenEvent(); });
    });
    // Each of the five formats gets one revenue listener. Hidden listeners exist only for
    // interstitial and rewarded ads, which load their successor when closed.
    for (AdFormat format :
         {AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial, AdFormat::AppOpen}) {
        ads.Events(format).revenuePaid.Add([core, this](const cab::services::AdInfo& info) {
            // The info is captured by value, and the unit id passed on is read from that copy.
            core->Post([this, info] { OnAdRevenuePaidEvent(info.adUnitId, info); });
        });
    }
    ads.Events(AdFormat::Rewarded).hidden.Add([core, this](const cab::services::AdInfo&) {
        core->Post([this] { OnRewardedAdHiddenEvent(); });
    });
}

void AdsManagerWrapper::ShowInterstitial(std::string currentLevel, std::string Environment) {
    InterstitialHandler(std::move(currentLevel), std::move(Environment));
}

void AdsManagerWrapper::InterstitialHandler(std::string currentLevel, std::string Environment) {
    // Asked first, and passing it restarts the spacing, so the checks below run after this turn
    // has been counted.
    if (!isDealayCompleteForInterAds()) return;
    if (!InitSucceded) return;
    auto& services = Services::Instance();
    auto& ads = services.GetAdMediation();
    if (ads.IsAdReady(AdFormat::Interstitial, InterID)) {
        ads.ShowAd(AdFormat::Interstitial, InterID, Environment);
        // The level text goes out as the caller gave it (the level number, from 1).
        services.GetGameAnalytics().AddDesignEvent("InterAd",
                                                   {{"Level", currentLevel}, {"Placement", Environment}});
    } else {
        // Nothing is shown this time; the load is for a later request.
        ads.LoadAd(AdFormat::Interstitial, InterID);
    }
}

bool AdsManagerWrapper::isDealayCompleteForInterAds() {
    // The refresh completes later; this ask uses the spacing held now.
    Services::Instance().GetGameAnalytics().RefreshRemoteValues();
    const double elapsed = DateTimeUtc::Now() - TimeForInterAds;
    // The comparison is strict: with a spacing of 20, an elapsed time of 20 is refused and 20.1
    // passes. A pass restarts the clock at once, so asking again immediately gives false.
    if (InterDelayValue.load() < elapsed) {
        setTimeForInterAds();
        return true;
    }
    return false;
}

void AdsManagerWrapper::setTimeForInterAds() {
    TimeForInterAds = DateTimeUtc::Now();
}

// Has its own clock, separate from the interstitial one, so passing one gate does not delay the
// other.
bool AdsManagerWrapper::isDealayCompleteForAds() {
    const double elapsed = DateTimeUtc::Now() - Time1ForAds;
    if (elapsed > kAppOpenSpacing) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void AdsManagerWrapper::setTime1ForAds() {
    Time1ForAds = DateTimeUtc::Now();
}

// Moves both clocks to the earliest time, so the elapsed time is huge and the next question to
// either gate passes under ordinary spacings.
void AdsManagerWrapper::ResetGates() {
    Time1ForAds = DateTimeUtc::MinValue;
    TimeForInterAds = DateTimeUtc::MinValue;
}

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> _Reward, std::string Level,
                                          std::string environment) {
    if (!InitSucceded) return;
    auto& services = Services::Instance();
    auto& ads = services.GetAdMediation();
    // Subscribed on first use and only once, since a listener per video would pile up over the
    // session.
    if (!rewardSubscribed_) {
        rewardSubscribed_ = true;
        ads.Events(AdFormat::Rewarded)
            .rewardEarned.Add(
                [core = inbox_.Handle(), this](const cab::services::AdInfo&, const cab::services::AdReward&) {
                    // Run directly instead of posted because it only sets an atomic flag; the
                    // reward itself is called from Update.
                    core->RunIfOpen([this] { OnRewardedAdReceivedRewardEvent(); });
                });
    }
    // When no video is ready the given reward is dropped without being called, and a load is
    // requested for the next attempt.
    if (!ads.IsAdReady(AdFormat::Rewarded, RewardedID)) {
        ads.LoadAd(AdFormat::Rewarded, RewardedID);
        return;
    }
    // Stored before the ad is shown, so a reward reported during the show already finds its
    // handle.
    RewardHandle = std::move(_Reward);
    ads.ShowAd(AdFormat::Rewarded, RewardedID, environment);
    // The saved count goes up when a video is shown, whether or not the reward is earned later: 4
    // becomes 5 here.
    cab::SettingsStore::SetInt(SavedKeys::RewardedAdCount,
                               cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0) + 1);
    services.GetGameAnalytics().AddDesignEvent("RewardedAd", {{"Level", Level}, {"Placement", environment}});
}

void AdsManagerWrapper::OnRewardedAdReceivedRewardEvent() {
    isRewarded.store(true);
}

// The next video is requested when the current one closes, so IsRewardedVideoAvailable can become
// true again without a failed attempt first.
void AdsManagerWrapper::OnRewardedAdHiddenEvent() {
    Services::Instance().GetAdMediation().LoadAd(AdFormat::Rewarded, RewardedID);
}

void AdsManagerWrapper::OnInterstitialHiddenEvent() {
    Services::Instance().GetAdMediation().LoadAd(AdFormat::Interstitial, InterID);
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    return InitSucceded && Services::Instance().GetAdMediation().IsAdReady(AdFormat::Rewarded, RewardedID);
}

void AdsManagerWrapper::ShowBanner(cab::services::BannerPosition position) {
    if (!InitSucceded) return;
    auto& ads = Services::Instance().GetAdMediation();
    // Each call creates the banner at the requested position, then sets its parameter and shows
    // it, all under the same unit id.
    ads.CreateBanner(AdFormat::Banner, BannerID, position);
    ads.SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
    ads.ShowBanner(BannerID);
}

void AdsManagerWrapper::HideBanner() {
    if (!InitSucceded) return;
    Services::Instance().GetAdMediation().HideBanner(BannerID);
}

void AdsManagerWrapper::ShowRectBanner(cab::services::BannerPosition position) {
    if (!InitSucceded) return;
    auto& ads = Services::Instance().GetAdMediation();
    // Uses a unit id of its own, which is how the service tells this banner from the other when
    // either is hidden.
    ads.CreateBanner(AdFormat::Mrec, RectBannerID, position);
    ads.ShowBanner(RectBannerID);
}

void AdsManagerWrapper::HideRectBanner() {
    if (!InitSucceded) return;
    Services::Instance().GetAdMediation().HideBanner(RectBannerID);
}

void AdsManagerWrapper::ShowAppOpen() {
    if (!InitSucceded) return;
    auto& ads = Services::Instance().GetAdMediation();
    // Readiness is tested before the load below, so that load serves a later return to the app,
    // whether or not an ad is shown now.
    if (ads.IsAdReady(AdFormat::AppOpen, AppOpenID)) ads.ShowAd(AdFormat::AppOpen, AppOpenID, "");
    ads.LoadAd(AdFormat::AppOpen, AppOpenID);
}

void AdsManagerWrapper::OnApplicationPause(bool pauseStatus) {
    // Only the return from a pause goes further. Coming back 10 seconds after the gate last passed
    // shows nothing; after 31 seconds it may.
    if (pauseStatus) return;
    if (isDealayCompleteForAds()) ShowAppOpen();
}

// Sends one payment to three services: event analytics, attribution and game analytics. The first
// is skipped until FbAnalytics exists and reports itself initialized; the other two always get it.
void AdsManagerWrapper::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                             const cab::services::AdInfo& adInfo) {
    auto& services = Services::Instance();
    const std::string& platformName = services.Settings().mediation.name;
    const std::vector<cab::services::EventParameter> parameters = {
        {"ad_platform", platformName},     {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitId}, {"ad_format", adInfo.formatText},
        {"value", adInfo.revenue},         {"currency", std::string("USD")},
    };
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get(); analytics && analytics->corvaneInitialized)
        services.GetEventAnalytics().LogEvent("ad_impression", parameters);

    cab::services::AdRevenue report;
    report.source = services.Settings().mediation.attributionSource;
    report.revenue = adInfo.revenue;
    report.currency = "USD";
    report.network = adInfo.networkName;
    report.parameters = {{"ad_unit", adInfo.adUnitId}, {"ad_type", adInfo.formatText}};
    services.GetAttribution().TrackAdRevenue(report);

    services.GetGameAnalytics().AddAdEvent(GetAdType(adInfo.formatText), platformName, adUnitId,
                                           adInfo.revenue);
}

// The match is exact and case-sensitive, and any other text counts as a banner: "INTER" gives
// Interstitial, while "inter" gives Banner.
cab::services::GameAdKind AdsManagerWrapper::GetAdType(const std::string& AdFormat) {
    using cab::services::GameAdKind;
    if (AdFormat == "BANNER") return GameAdKind::Banner;
    if (AdFormat == "INTER") return GameAdKind::Interstitial;
    if (AdFormat == "MREC") return GameAdKind::Mrec;
    if (AdFormat == "APPOPEN") return GameAdKind::AppOpen;
    if (AdFormat == "REWARDED") return GameAdKind::Reward;
    return GameAdKind::Banner;
}

void AdsManagerWrapper::Log(std::string text) {
    // Logged before the label is set, because the move below gives the text away.
    cab::Debug::Log(text);
    if (cab::Text* label = _log.Get()) label->SetText(std::move(text));
}
