/*
 * Exercises the ad facade against a simulated ad service: interstitial spacing, rewarded payments,
 * revenue reports, app-open ads, banners and the single live instance. Two clocks matter:
 * TickSeconds moves game time, while clock_ is the wall clock that the ad gates read. Service
 * events can arrive on another thread, and the facade acts on a reward in the next world tick, so
 * tests let the service settle before they look. Results are read from the service's recorded
 * lines, the saved settings and the facade's static time stamps. Restart, where a test changes the
 * settings, has to come before the facade is made.
 */
#include "services/AdsManagerWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServicesWorld.h"
#include "platform/LogCapture.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace servicestest {
namespace {

using cab::services::GameAdKind;
using cab::services::testing::Inbox;

class AdsManagerWrapperTest : public ServicesWorld {
protected:
    // CurrentlyShown is empty when no ad is on screen, so that is tested before the format is
    // read.
    bool ShowingInterstitial() {
        auto shown = services().GetAdMediation().CurrentlyShown();
        return shown && shown->format == AdFormat::Interstitial;
    }
    // The player closes the ad on screen; the facade reloads in the next tick and the load takes 1 s.
    void CloseAndReload() {
        // A failed ASSERT here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(services().GetAdMediation().CloseShownAd());
        Settle();
        Step(1.0);
    }
};

// ---- interstitial gate -------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, InterstitialGatePassesFirstThenOnlyStrictlyAfterTwentySeconds) {
    // ReadyFacade returns a facade that is initialised, with its first ads loaded under the
    // default settings.
    AdsManagerWrapper* ads = ReadyFacade();
    const double t0 = clock_->Now();

    ads->InterstitialHandler("5", "LevelComplete");
    EXPECT_TRUE(ShowingInterstitial());
    // A pass stamps the wall-clock time into the static TimeForInterAds, and the next request is
    // measured from there.
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::TimeForInterAds, t0);
    CloseAndReload();
    ASSERT_TRUE(services().GetAdMediation().IsAdReady(AdFormat::Interstitial, kInter));

    // The comparison is strictly greater: at exactly t0 + 20 the gate is shut, at t0 + 20.5 it
    // opens and the stamp moves to that time.
    clock_->SetNow(t0 + 20.0);
    ads->InterstitialHandler("5", "LevelFailed");
    EXPECT_FALSE(ShowingInterstitial()) << "exactly 20 s after the last pass is still shut";
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::TimeForInterAds, t0) << "a refused request stamps nothing";

    clock_->SetNow(t0 + 20.5);
    ads->InterstitialHandler("5", "GamePause");
    EXPECT_TRUE(ShowingInterstitial());
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::TimeForInterAds, t0 + 20.5);

    // One "InterAd" per shown interstitial, with the caller's level text and the placement.
    auto events = DesignEvents("InterAd");
    // Three requests but two events, because the refused one in the middle reports nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Param(events[0], "Level"), "5");
    EXPECT_EQ(Param(events[0], "Placement"), "LevelComplete");
    EXPECT_EQ(Param(events[1], "Placement"), "GamePause");
}

TEST_F(AdsManagerWrapperTest, AGatePassWithoutAReadyAdLoadsOneAndStillRestartsTheSpacing) {
    auto settings = TestSettings();
    // A load of 5 s is still running when the facade counts as ready, which gives a request that
    // passes the gate with no ad to show.
    settings.mediation.Format(AdFormat::Interstitial).loadLatency = 5.0;
    Restart(settings);
    AdsManagerWrapper* ads = ReadyFacade();  // the first interstitial is still loading
    ASSERT_FALSE(services().GetAdMediation().IsAdReady(AdFormat::Interstitial, kInter));
    const double t0 = clock_->Now();

    ads->InterstitialHandler("", "MenuToMode");
    EXPECT_FALSE(ShowingInterstitial());
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::TimeForInterAds, t0);
    EXPECT_TRUE(DesignEvents("InterAd").empty());

    Step(5.0);  // now one is ready, but the pass above restarted the 20 s
    ASSERT_TRUE(services().GetAdMediation().IsAdReady(AdFormat::Interstitial, kInter));
    // Only 5 s have gone by since the pass at t0, so the gate refuses although an ad is now ready.
    ads->InterstitialHandler("", "MenuToMode");
    EXPECT_FALSE(ShowingInterstitial());

    // Measured from the first request, which showed nothing: 20.5 s after it the gate opens again.
    clock_->SetNow(t0 + 20.5);
    ads->InterstitialHandler("", "MenuToMode");
    EXPECT_TRUE(ShowingInterstitial());
}

// The gate is checked and stamped before the facade looks at whether ads are initialised, so a
// request made too early still costs the spacing. It sends neither a show nor a load to the
// service.
TEST_F(AdsManagerWrapperTest, BeforeInitialisationARequestUsesUpTheGateAndShowsNothing) {
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    world().Tick();
    const double t0 = clock_->Now();
    ads->InterstitialHandler("", "SelectLevel");
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::TimeForInterAds, t0);
    EXPECT_EQ(Requests("show_requested", "interstitial"), 0u);
    EXPECT_EQ(Requests("load_requested", "interstitial"), 0u);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
}

// The spacing comes from the game-analytics value "InterDelay" once its refresh completes.
TEST_F(AdsManagerWrapperTest, RemoteInterDelayIsTakenWhenItIsAWholeNumber) {
    struct Case {
        const char* text;
        double spacing;
    };
    // Spaces around a whole number are accepted, so " 7 " gives 7. Text, a fraction, an empty
    // value and a number too large to fit all keep the default of 20.
    for (auto c : {Case{"0", 0.0}, Case{"45", 45.0}, Case{" 7 ", 7.0}, Case{"abc", 20.0}, Case{"12.5", 20.0},
                   Case{"", 20.0}, Case{"9999999999999999999999", 20.0}}) {
        SCOPED_TRACE(std::string("InterDelay '") + c.text + "'");
        auto settings = TestSettings();
        settings.gameAnalytics.remoteValues = {{"InterDelay", c.text}};
        // Fresh services for each row, since the remote values are part of the settings they start
        // with.
        Restart(settings);
        AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
        TickSeconds(2.0);  // the game-analytics service starts
        ASSERT_TRUE(services().GetGameAnalytics().IsInitialized());
        Step(0.5);
        EXPECT_DOUBLE_EQ(ads->InterDelayValue.load(), 20.0) << "not listening before the second wait";
        // The facade waits 2 s before starting game analytics and 5 s more before it listens and
        // asks for the refresh, so a value cannot arrive earlier than that.
        TickSeconds(5.0);  // listener registered, refresh asked
        Step(0.5);
        EXPECT_DOUBLE_EQ(ads->InterDelayValue.load(), c.spacing);
    }
}

TEST_F(AdsManagerWrapperTest, ZeroSpacingPassesEveryRequestAfterAMeasurableInterval) {
    auto settings = TestSettings();
    settings.gameAnalytics.remoteValues = {{"InterDelay", "0"}};
    Restart(settings);
    AdsManagerWrapper* ads = ReadyFacade();
    // Covers both start-up waits, 2 s and 5 s, after which the remote spacing of 0 is in force.
    TickSeconds(7.0);
    Step(0.5);
    ASSERT_DOUBLE_EQ(ads->InterDelayValue.load(), 0.0);

    // isDealayCompleteForInterAds is not a plain query: when it answers true it also stamps the
    // current time. The second call therefore sees 0 s elapsed, and 0 is not greater than 0.
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    EXPECT_FALSE(ads->isDealayCompleteForInterAds()) << "no time has passed on the wall clock";
    clock_->Advance(0.01);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
}

TEST_F(AdsManagerWrapperTest, TheGateRunsOnTheWallClockNotOnGameTime) {
    AdsManagerWrapper* ads = ReadyFacade();
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    cab::Time::timeScale = 0.0f;  // a pause panel is open
    // Thirty seconds of game ticks would be past the 20 s spacing if the gate counted them.
    TickSeconds(30.0);
    EXPECT_FALSE(ads->isDealayCompleteForInterAds()) << "game ticks do not move the gate";
    clock_->Advance(21.0);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds()) << "the wall clock does, even at time scale 0";
}

// ---- rewarded videos ---------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, ARewardedRequestWithNoVideoReadyLoadsOneAndNeitherCountsLogsNorRewards) {
    auto settings = TestSettings();
    // A fill rate of 0 makes each load come back empty, so no video is ever ready in this test.
    settings.mediation.Format(AdFormat::Rewarded).fillRate = 0.0;
    Restart(settings);
    AdsManagerWrapper* ads = ReadyFacade();
    ASSERT_FALSE(ads->IsRewardedVideoAvailable());
    const auto loadsBefore = Requests("load_requested", "rewarded");

    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; }, "3", "ItemsUnlock");
    Step(20.0);
    TickSeconds(1.0);

    // Exactly one more load: the request asks once, and the empty answer is not followed by
    // another try within these 20 s.
    EXPECT_EQ(Requests("load_requested", "rewarded"), loadsBefore + 1);
    EXPECT_EQ(Requests("show_requested", "rewarded"), 0u);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0), 0);
    EXPECT_TRUE(DesignEvents("RewardedAd").empty());
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerWrapperTest, RewardedRequestBeforeInitialisationDoesNothingAtAll) {
    // Without a call to initialize the request is dropped altogether. Unlike the case with no
    // video ready, it does not even ask for a load.
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    world().Tick();
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; }, "", "LevelReward");
    Settle();
    EXPECT_EQ(Requests("load_requested", "rewarded"), 0u);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerWrapperTest, OneRewardReportFromTheServiceThreadPaysOnceInTheNextTick) {
    AdsManagerWrapper* ads = ReadyFacade();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    // Collects the reports as they arrive on the service's thread. It is a second listener beside
    // the facade's own and shows when and on which thread the reward came.
    Inbox<int> reports;
    services()
        .GetAdMediation()
        .Events(AdFormat::Rewarded)
        .rewardEarned.Add(
            [&](const cab::services::AdInfo&, const cab::services::AdReward&) { reports.Push(1); });

    int paid = 0;
    long paidInFrame = -1;
    ads->ShowRewardedVideo(
        [&] {
            ++paid;
            paidInFrame = cab::Time::frameCount;
        },
        "4", "TimeReward");
    // The counter and the "RewardedAd" event belong to showing the video, not to earning the
    // reward, so both are already there before the video has played.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0), 1);
    auto events = DesignEvents("RewardedAd");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param(events[0], "Level"), "4");
    EXPECT_EQ(Param(events[0], "Placement"), "TimeReward");

    // The video plays to its end; the service reports on its own thread, between ticks.
    clock_->Advance(15.0);
    // Delivers the service events without a world tick, which opens the gap between the report and
    // the payment that the checks below look into.
    services().Pump();
    ASSERT_TRUE(reports.WaitFor(1));
    ASSERT_TRUE(services().WaitIdle(cab::services::testing::kWait));
    EXPECT_NE(reports.Threads()[0], std::this_thread::get_id());
    // The handler on the service's thread only raises this flag. The callback runs later from the
    // facade's update on the game thread, where game objects may be touched.
    EXPECT_TRUE(ads->isRewarded.load());
    EXPECT_EQ(paid, 0) << "nothing is paid on the service's thread";

    const long reportedBefore = cab::Time::frameCount;
    world().Tick();
    EXPECT_EQ(paid, 1);
    // The payment falls in the very next frame after the report, not some frames later.
    EXPECT_EQ(paidInFrame, reportedBefore + 1);
    TickSeconds(2.0);
    EXPECT_EQ(paid, 1) << "one report, one payment";
    EXPECT_EQ(reports.Size(), 1u);
}

TEST_F(AdsManagerWrapperTest, AVideoPaysOnceWhenItsRewardIsReportedAgainLaterOrFromOtherThreads) {
    auto settings = TestSettings();
    settings.mediation.rewardRepeatRate = 1.0;  // the service reports every reward twice, 1 s apart
    Restart(settings);
    AdsManagerWrapper* ads = ReadyFacade();
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; }, "2", "ItemsUnlock");
    Step(15.0);
    EXPECT_EQ(paid, 1);
    Step(1.0);  // the repeated report arrives, in a later tick
    TickSeconds(1.0);
    EXPECT_EQ(paid, 1);
    // Confirms that the service really sent the reward a second time; otherwise a single payment
    // would prove nothing.
    EXPECT_EQ(Lines("ads.jsonl", "reward_repeated").size(), 1u);

    // Reports from several threads at once, before and after a tick: still one payment per video.
    Step(1.0);  // reloaded
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo([&] { ++paid; }, "2", "TimeReward");
    std::vector<std::thread> reporters;
    // Four reports race each other before the tick and a fifth follows after the payment. All five
    // belong to one video, so the total goes from 1 to 2.
    for (int i = 0; i < 4; ++i) reporters.emplace_back([ads] { ads->OnRewardedAdReceivedRewardEvent(); });
    // Joined before the tick, so all four reports are in when the facade looks at the flag.
    for (auto& t : reporters) t.join();
    world().Tick();
    ads->OnRewardedAdReceivedRewardEvent();
    world().Tick();
    EXPECT_EQ(paid, 2);
}

TEST_F(AdsManagerWrapperTest, AVideoClosedEarlyPaysNothingAndTheNextVideoPaysOnlyItsOwnReward) {
    AdsManagerWrapper* ads = ReadyFacade();
    int first = 0, second = 0;
    ads->ShowRewardedVideo([&] { ++first; }, "", "LevelReward");
    // The video lasts 15 s, so closing it after 5 s comes before the reward is earned.
    Step(5.0);
    ASSERT_TRUE(services().GetAdMediation().CloseShownAd());
    Settle();
    TickSeconds(1.0);
    EXPECT_EQ(first, 0);

    Step(1.0);  // reloaded after the close
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    // The new request replaces the callback of the closed video, so the reward that follows cannot
    // reach the first caller.
    ads->ShowRewardedVideo([&] { ++second; }, "", "StarsReward");
    Step(15.0);
    world().Tick();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The saved count is 2 with only one payment, because it counts videos shown.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0), 2);
}

// initialize may be called again (the consent screen); the handlers must not pile up.
TEST_F(AdsManagerWrapperTest, InitialisingAgainSubscribesNothingTwice) {
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    TickSeconds(2.0);
    ads->initialize(false);
    // This call arrives before the first has finished. The handlers are still added once, and the
    // later consent value is the one that stays recorded.
    ads->initialize(true);  // while the first is pending
    Step(1.0);
    Step(1.0);
    ASSERT_TRUE(ads->InitSucceded);
    ads->initialize(true);  // after success
    Step(1.0);

    auto& mediation = services().GetAdMediation();
    // One listener per event is the property that matters: a second one would report revenue twice
    // and handle each closed ad twice.
    EXPECT_EQ(mediation.Events(AdFormat::Interstitial).revenuePaid.Size(), 1u);
    EXPECT_EQ(mediation.Events(AdFormat::Interstitial).hidden.Size(), 1u);
    EXPECT_EQ(mediation.Events(AdFormat::Rewarded).hidden.Size(), 1u);

    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; }, "", "LevelReward");
    Step(15.0);
    Step(1.0);
    TickSeconds(1.0);
    EXPECT_EQ(paid, 1);
    ads->ShowRewardedVideo([&] { ++paid; }, "", "LevelReward");
    // Showing another video must not add a listener either.
    EXPECT_EQ(mediation.Events(AdFormat::Rewarded).rewardEarned.Size(), 1u);
    EXPECT_EQ(Lines("gameanalytics.jsonl", "ad").size(), 1u) << "one revenue report for one video";
    EXPECT_EQ(Lines("ads.jsonl", "consent_set").back().value("consent", false), true);
}

TEST_F(AdsManagerWrapperTest, ARefusedInitialisationLeavesAdsOff) {
    auto settings = TestSettings();
    Restart(settings);
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    // Set before the first tick, so the key is not empty and is not filled in from the service
    // settings.
    ads->SdkKey = "not-the-configured-key";
    world().Tick();
    cab::LogCapture log;
    ads->initialize(true);
    Step(1.0);
    Step(1.0);
    EXPECT_FALSE(ads->InitSucceded);
    // The refusal appears as an "InitFailed" line, and InitSucceded stays false.
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "InitFailed").size(), 1u);
    EXPECT_TRUE(log.Find(cab::LogLevel::Info, "InitSuccess").empty());
    // The secret is never in a log line.
    for (auto& line : log.Lines()) EXPECT_EQ(line.text.find("not-the-configured-key"), std::string::npos);

    // A later call with the right key starts it.
    ads->SdkKey = settings.mediation.sdkKey;
    // A failed start is not final: initialize may run again, and with the configured key it
    // succeeds.
    ads->initialize(true);
    Step(1.0);
    EXPECT_TRUE(ads->InitSucceded);
}

// ---- revenue -----------------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, RevenueGoesToAllThreeServicesWithImpressionOnlyWhenEventAnalyticsIsReady) {
    // The second pass makes the event service's dependency check fail. The other two services must
    // still get their report, so their checks stand outside the branch.
    for (bool analyticsReady : {true, false}) {
        SCOPED_TRACE(analyticsReady ? "event analytics ready" : "dependency check failed");
        auto settings = TestSettings();
        settings.eventAnalytics.dependencyCheckFails = !analyticsReady;
        Restart(settings);
        AdsManagerWrapper* ads = ReadyFacade();
        FbAnalytics* fb = ReadyAnalytics();
        ASSERT_EQ(fb->corvaneInitialized, analyticsReady);
        ASSERT_TRUE(services().GetGameAnalytics().IsInitialized());

        ads->InterstitialHandler("2", "LevelFailed");
        // Revenue is reported when the ad is displayed; the test does not have to close it first.
        Settle();

        auto impressions = Lines("events.jsonl", "event");
        if (analyticsReady) {
            ASSERT_EQ(impressions.size(), 1u);
            auto& e = impressions[0];
            EXPECT_EQ(e.value("name", ""), "ad_impression");
            std::vector<std::string> names;
            for (auto& p : e.at("parameters")) names.push_back(p.value("name", ""));
            // The order counts as well as the names, since the checks below read the value as
            // parameter 4.
            EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                                       "ad_format", "value", "currency"}));
            EXPECT_EQ(Param(e, "ad_platform"), "TestMediation");
            EXPECT_EQ(Param(e, "ad_source"), "NetA");
            EXPECT_EQ(Param(e, "ad_unit_name"), kInter);
            EXPECT_EQ(Param(e, "ad_format"), "INTER");
            // The revenue must be sent as a number and not as text, unlike the other parameters,
            // which are read as strings.
            EXPECT_TRUE(e.at("parameters")[4].at("value").is_number());
            EXPECT_DOUBLE_EQ(e.at("parameters")[4].at("value").get<double>(), 0.01);
            EXPECT_EQ(Param(e, "currency"), "USD");
        } else {
            EXPECT_TRUE(impressions.empty());
        }

        auto attribution = Lines("attribution.jsonl", "ad_revenue");
        ASSERT_EQ(attribution.size(), 1u);
        // The attribution service gets its own spelling of the source, test_mediation, while the
        // other two get TestMediation.
        EXPECT_EQ(attribution[0].value("source", ""), "test_mediation");
        EXPECT_EQ(attribution[0].value("network", ""), "NetA");
        EXPECT_EQ(attribution[0].value("currency", ""), "USD");
        EXPECT_DOUBLE_EQ(attribution[0].value("revenue", 0.0), 0.01);
        EXPECT_EQ(Param(attribution[0], "ad_unit"), kInter);
        EXPECT_EQ(Param(attribution[0], "ad_type"), "INTER");

        auto adEvents = Lines("gameanalytics.jsonl", "ad");
        ASSERT_EQ(adEvents.size(), 1u);
        // The format text INTER has gone through GetAdType here, which turns it into the
        // Interstitial kind.
        EXPECT_EQ(adEvents[0].value("kind", ""), cab::services::KindName(GameAdKind::Interstitial));
        EXPECT_EQ(adEvents[0].value("provider", ""), "TestMediation");
        EXPECT_EQ(adEvents[0].value("ad_unit", ""), kInter);
        EXPECT_DOUBLE_EQ(adEvents[0].value("revenue", 0.0), 0.01);
    }
}

TEST_F(AdsManagerWrapperTest, GetAdTypeMapsTheFiveFormatTextsAndAnythingElseToBanner) {
    struct Case {
        const char* text;
        GameAdKind kind;
    };
    // The match is exact: lower case "inter" and "REWARDED " with a trailing space are both
    // unknown texts and fall back to Banner.
    for (auto c : {Case{"BANNER", GameAdKind::Banner}, Case{"INTER", GameAdKind::Interstitial},
                   Case{"MREC", GameAdKind::Mrec}, Case{"APPOPEN", GameAdKind::AppOpen},
                   Case{"REWARDED", GameAdKind::Reward}, Case{"inter", GameAdKind::Banner},
                   Case{"NATIVE", GameAdKind::Banner}, Case{"", GameAdKind::Banner},
                   Case{"REWARDED ", GameAdKind::Banner}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AdsManagerWrapper::GetAdType(c.text), c.kind);
    }
}

// ---- app-open ads ------------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, ReturningToTheForegroundShowsTheAppOpenAdOnlyAfterThirtySeconds) {
    AdsManagerWrapper* ads = ReadyFacade();
    auto showing = [&] {
        auto shown = services().GetAdMediation().CurrentlyShown();
        return shown && shown->format == AdFormat::AppOpen;
    };
    const double t0 = clock_->Now();
    // OnApplicationPause(true) means leaving for the background. Only the return, with false,
    // checks the 30 s gate and stamps it, so Time1ForAds still holds MinValue.
    ads->OnApplicationPause(true);  // going to the background: nothing, no stamp
    EXPECT_FALSE(showing());
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::Time1ForAds, DateTimeUtc::MinValue);

    ads->OnApplicationPause(false);  // the first return of the run passes
    EXPECT_TRUE(showing());
    ASSERT_TRUE(services().GetAdMediation().CloseShownAd());
    Step(1.0);  // ShowAppOpen asked for the next one at once
    ASSERT_TRUE(services().GetAdMediation().IsAdReady(AdFormat::AppOpen, kAppOpen));

    // The same strict rule as for interstitials, with a stamp of its own: 30 s exactly is refused
    // and leaves t0 in place, 30.5 s passes.
    clock_->SetNow(t0 + 30.0);
    ads->OnApplicationPause(false);
    EXPECT_FALSE(showing());
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::Time1ForAds, t0);

    clock_->SetNow(t0 + 30.5);
    ads->OnApplicationPause(false);
    EXPECT_TRUE(showing());
    EXPECT_DOUBLE_EQ(AdsManagerWrapper::Time1ForAds, t0 + 30.5);
}

TEST_F(AdsManagerWrapperTest, ShowAppOpenWithNothingReadyOnlyLoads) {
    auto settings = TestSettings();
    // No app-open ad can be loaded, so ShowAppOpen takes its other path: it asks for one load and
    // sends no show request.
    settings.mediation.Format(AdFormat::AppOpen).fillRate = 0.0;
    Restart(settings);
    AdsManagerWrapper* ads = ReadyFacade();
    const auto loads = Requests("load_requested", "app_open");
    ads->ShowAppOpen();
    EXPECT_EQ(Requests("show_requested", "app_open"), 0u);
    EXPECT_EQ(Requests("load_requested", "app_open"), loads + 1);
}

// ---- banners -----------------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, BannerAndMrecAreShownAndHiddenOnlyOnceInitialised) {
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    world().Tick();
    // Before initialisation both calls return without creating a banner view, which the empty list
    // confirms.
    ads->ShowBanner(cab::services::BannerPosition::TopCenter);
    ads->ShowRectBanner(cab::services::BannerPosition::BottomLeft);
    EXPECT_TRUE(services().GetAdMediation().Banners().empty());

    ads->initialize(true);
    Step(1.0);
    ads->ShowBanner(cab::services::BannerPosition::TopCenter);
    ads->ShowRectBanner(cab::services::BannerPosition::BottomLeft);
    auto views = services().GetAdMediation().Banners();
    ASSERT_EQ(views.size(), 2u);
    // The views are told apart by their ad unit id, so the test does not depend on their order in
    // the list.
    for (auto& v : views) {
        EXPECT_TRUE(v.visible);
        if (v.adUnitId == kBanner) {
            EXPECT_EQ(v.position, cab::services::BannerPosition::TopCenter);
            EXPECT_EQ(v.extraParameters.at("adaptive_banner"), "true");
        } else {
            EXPECT_EQ(v.adUnitId, kMrec);
            EXPECT_EQ(v.position, cab::services::BannerPosition::BottomLeft);
        }
    }
    // Hiding acts on each view separately, and the result is read from the visible flag.
    ads->HideRectBanner();
    ads->HideBanner();
    for (auto& v : services().GetAdMediation().Banners()) EXPECT_FALSE(v.visible) << v.adUnitId;
}

// ---- the facade object -------------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, ASecondFacadeGoesAndTheFirstStaysLive) {
    AdsManagerWrapper* first = Make<AdsManagerWrapper>("Ads");
    // Held through a Ref because this object is about to be destroyed: the Ref then tests as null,
    // where a raw pointer would dangle.
    cab::Ref<AdsManagerWrapper> second(Make<AdsManagerWrapper>("Ads (copy)"));
    world().Tick();
    EXPECT_EQ(AdsManagerWrapper::Instance.Get(), first);
    EXPECT_FALSE(second) << "its own Awake destroyed it";
    TickSeconds(2.0);
    // The survivor still carries out its delayed start-up, so removing the duplicate did not
    // disturb it.
    EXPECT_TRUE(services().GetGameAnalytics().IsInitialized());

    // Settings the scene left empty come from the service settings.
    EXPECT_EQ(first->InterID, kInter);
    EXPECT_EQ(first->RewardedID, kRewarded);
    EXPECT_EQ(first->AppOpenID, kAppOpen);
    EXPECT_EQ(first->BannerID, kBanner);
    EXPECT_EQ(first->RectBannerID, kMrec);
    EXPECT_EQ(first->SdkKey, services().Settings().mediation.sdkKey);
}

TEST_F(AdsManagerWrapperTest, AFacadeDestroyedWhileItsAdsRunIsNeverCalledBack) {
    AdsManagerWrapper* ads = ReadyFacade();
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; }, "", "LevelReward");
    // Destroyed in the middle of a video, with its listeners still registered and a payment
    // outstanding. The tick after it completes the destruction.
    cab::Destroy(&ads->gameObject());
    world().Tick();
    EXPECT_FALSE(AdsManagerWrapper::Instance);
    Step(15.0);  // reward, hidden and revenue arrive for a facade that is gone
    TickSeconds(1.0);
    EXPECT_EQ(paid, 0);
    // The facade is what passes ad revenue on to game analytics, so with it gone no line is
    // written.
    EXPECT_TRUE(Lines("gameanalytics.jsonl", "ad").empty());
}

TEST_F(AdsManagerWrapperTest, LogShowsTheLastLineOnItsLabel) {
    AdsManagerWrapper* ads = Make<AdsManagerWrapper>("Ads");
    auto* label = Make<cab::Text>("Label");
    ads->_log = label;
    cab::LogCapture log;
    ads->Log("hello");
    ads->Log("InitCalled");
    // The label holds only the latest line, while the log keeps the earlier ones as well.
    EXPECT_EQ(label->text, "InitCalled");
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "hello").size(), 1u);
    // Clears only the facade's link. The label object lives on, so its old text shows that the
    // last call did not reach it.
    ads->_log.Reset();
    ads->Log("no label");  // nothing to show it on: only the log
    EXPECT_EQ(label->text, "InitCalled");
}

}  // namespace
}  // namespace servicestest
