/*
 * Runs the local ad service through initialisation, loading, showing, rewards and banner views on
 * a clock that moves only when a test advances it. The service calls its handlers on its own
 * thread, so they push what they receive into an Inbox and the test waits there before looking.
 * Step ties this together: it advances the clock, pumps the service and waits until it is idle,
 * after which a count that has not changed means that nothing more happened. Apart from the tests
 * of refusals, each test initialises first, since a load or show before that fails.
 */
#include "platform/services/LocalAdMediation.h"

#include <algorithm>
#include <stdexcept>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

constexpr const char* kKey = "test-sdk-key-7d1e55a0c93b";
constexpr const char* kInter = "inter-1";
constexpr const char* kRewarded = "rewarded-1";

// Each format row holds the unit, fill rate, load latency, seconds on screen and revenue per
// impression. A rewarded ad therefore loads in 2 s, runs for 15 s and pays 0.02. Fill rates are
// 1.0 so that loads succeed unless a test lowers them; many tests step by these exact durations,
// so changing one here means changing those steps too.
MediationSettings TestSettings() {
    MediationSettings s;
    s.name = "TestMediation";
    s.sdkKey = kKey;
    s.initDelay = 2.0;
    s.networks = {"NetA", "NetB"};
    s.rewardLabel = "coins";
    s.rewardAmount = 5;
    s.bannerRefresh = 30.0;
    s.bannerRetry = 10.0;
    s.Format(AdFormat::Interstitial) = {kInter, 1.0, 1.5, 5.0, 0.01};
    s.Format(AdFormat::Rewarded) = {kRewarded, 1.0, 2.0, 15.0, 0.02};
    s.Format(AdFormat::AppOpen) = {"open-1", 1.0, 1.0, 4.0, 0.005};
    s.Format(AdFormat::Banner) = {"banner-1", 1.0, 0.5, 0.0, 0.001};
    s.Format(AdFormat::Mrec) = {"mrec-1", 1.0, 0.5, 0.0, 0.002};
    return s;
}

class LocalAdMediationTest : public ServiceFixture {
protected:
    // The seed is fixed so that a run can be repeated; tests about random fills pass their own.
    std::unique_ptr<LocalAdMediation> Make(const MediationSettings& s = TestSettings(),
                                           std::uint32_t seed = 7) {
        return std::make_unique<LocalAdMediation>(s, seed);
    }

    // The moves a game makes at start: key, then initialisation, then waiting it out.
    void Initialise(LocalAdMediation& ads) {
        Inbox<SdkConfiguration> done;
        ads.SetSdkKey(kKey);
        // The callback refers to the local inbox, so this helper must not return before the
        // callback has arrived. The wait below sees to that.
        ads.Initialize([&](const SdkConfiguration& c) { done.Push(c); });
        Step(ads, ads.Settings().initDelay);
        ASSERT_TRUE(done.WaitFor(1));
        ASSERT_TRUE(ads.IsInitialized());
    }

    // Moves the wall clock and lets the service deliver everything that became due.
    void Step(LocalAdMediation& ads, double seconds) {
        // The clock must move before Pump, or the service would find nothing new due. Waiting for
        // idle comes last, so that handlers have finished before the test reads their results.
        clock_->Advance(seconds);
        ads.Pump();
        ASSERT_TRUE(ads.WaitIdle(kWait));
    }

    // Needs an initialised service and a fill rate of 1. The clock moves on by the format's
    // latency, which also uses up screen time of an ad that is already showing.
    void LoadReady(LocalAdMediation& ads, AdFormat format, const std::string& unit) {
        ads.LoadAd(format, unit);
        Step(ads, ads.Settings().Format(format).loadLatency);
        ASSERT_TRUE(ads.IsAdReady(format, unit));
    }
};

TEST_F(LocalAdMediationTest, InitialisedCallbackComesAfterTheDelayOnTheServiceThread) {
    auto ads = Make();
    Inbox<SdkConfiguration> done;
    ads->SetHasUserConsent(true);
    ads->SetSdkKey(kKey);
    ads->SetTestDeviceAdvertisingIds({"device-a"});
    ads->Initialize([&](const SdkConfiguration& c) { done.Push(c); });

    // The 2 s delay is split just before its end, so that both a callback that comes too early and
    // one that comes too late are caught.
    Step(*ads, 1.99);
    EXPECT_EQ(done.Size(), 0u);
    EXPECT_FALSE(ads->IsInitialized());

    Step(*ads, 0.01);
    ASSERT_TRUE(done.WaitFor(1));
    const auto config = done.Items()[0];
    EXPECT_TRUE(config.isSuccessfullyInitialized);
    EXPECT_TRUE(config.hasUserConsent);
    EXPECT_TRUE(config.isTestDevice);
    EXPECT_NE(done.Threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(ads->IsInitialized());
}

TEST_F(LocalAdMediationTest, EveryInitialiseCallGetsItsCallbackOnce) {
    auto ads = Make();
    Inbox<int> done;
    ads->SetSdkKey(kKey);
    ads->Initialize([&](const SdkConfiguration&) { done.Push(1); });
    ads->Initialize([&](const SdkConfiguration&) { done.Push(2); });  // while initialising
    Step(*ads, 2.0);
    ASSERT_TRUE(done.WaitFor(2));
    ads->Initialize([&](const SdkConfiguration&) { done.Push(3); });  // when initialised: no new delay
    // The clock stays where it is, so the third callback can arrive only if an initialised service
    // answers without a wait.
    ads->Pump();
    ASSERT_TRUE(done.WaitFor(3));
    ASSERT_TRUE(ads->WaitIdle(kWait));
    EXPECT_EQ(done.Items(), (std::vector<int>{1, 2, 3}));
}

// Failure comes through the same callback and after the same 2 s as success; just the flag
// differs. A caller that waits for the callback is not left hanging, but must read
// isSuccessfullyInitialized before loading.
TEST_F(LocalAdMediationTest, AMissingOrWrongKeyIsReportedAsAFailedInitialisation) {
    for (std::string key : {"", "some-other-key"}) {
        SCOPED_TRACE("key '" + key + "'");
        auto ads = Make();
        Inbox<SdkConfiguration> done;
        Inbox<AdError> failed;
        ads->Events(AdFormat::Interstitial).loadFailed.Add([&](const std::string&, const AdError& e) {
            failed.Push(e);
        });
        if (!key.empty()) ads->SetSdkKey(key);
        ads->Initialize([&](const SdkConfiguration& c) { done.Push(c); });
        Step(*ads, 2.0);
        ASSERT_TRUE(done.WaitFor(1));
        EXPECT_FALSE(done.Items()[0].isSuccessfullyInitialized);
        EXPECT_FALSE(ads->IsInitialized());

        ads->LoadAd(AdFormat::Interstitial, kInter);
        // No Step is needed before this wait: the refusal is delivered without the 1.5 s load
        // latency having to pass.
        ASSERT_TRUE(failed.WaitFor(1));
        EXPECT_EQ(failed.Items()[0].code, AdErrorCode::NotInitialized);
    }
}

TEST_F(LocalAdMediationTest, ALoadTakesItsLatency) {
    auto ads = Make();
    Initialise(*ads);
    Inbox<AdInfo> loaded;
    ads->Events(AdFormat::Rewarded).loaded.Add([&](const AdInfo& i) { loaded.Push(i); });
    ads->LoadAd(AdFormat::Rewarded, kRewarded);
    Step(*ads, 1.9);
    EXPECT_FALSE(ads->IsAdReady(AdFormat::Rewarded, kRewarded));
    EXPECT_EQ(loaded.Size(), 0u);
    Step(*ads, 0.1);
    ASSERT_TRUE(loaded.WaitFor(1));
    EXPECT_TRUE(ads->IsAdReady(AdFormat::Rewarded, kRewarded));
    const auto info = loaded.Items()[0];
    EXPECT_EQ(info.adUnitId, kRewarded);
    EXPECT_EQ(info.formatText, "REWARDED");
    // Which network fills the load is left open, so that the test does not depend on the draw.
    EXPECT_TRUE(info.networkName == "NetA" || info.networkName == "NetB") << info.networkName;
    // Other units and formats are not ready because of it.
    EXPECT_FALSE(ads->IsAdReady(AdFormat::Rewarded, "other-unit"));
    EXPECT_FALSE(ads->IsAdReady(AdFormat::Interstitial, kRewarded));
}

TEST_F(LocalAdMediationTest, TheFillRateDecidesEveryLoad) {
    struct Case {
        double fill;
        bool ready;
    };
    // The two extremes give the same outcome whatever the seed, so 25 rounds can be counted
    // exactly: 25 NoFill errors at 0.0 and none at 1.0.
    for (auto c : {Case{0.0, false}, Case{1.0, true}}) {
        SCOPED_TRACE(c.fill);
        auto s = TestSettings();
        s.Format(AdFormat::Interstitial).fillRate = c.fill;
        auto ads = Make(s);
        Initialise(*ads);
        Inbox<AdError> failed;
        ads->Events(AdFormat::Interstitial).loadFailed.Add([&](const std::string&, const AdError& e) {
            failed.Push(e);
        });
        for (int i = 0; i < 25; ++i) {
            ads->LoadAd(AdFormat::Interstitial, kInter);
            Step(*ads, 1.5);
            EXPECT_EQ(ads->IsAdReady(AdFormat::Interstitial, kInter), c.ready);
            if (c.ready) {
                ads->ShowAd(AdFormat::Interstitial, kInter, "");  // uses it up for the next round
                // A round lasts 1.5 s but the ad would stay up for 5 s, so without this close the
                // next show would be refused as AlreadyShowing and its ad would stay ready.
                ads->CloseShownAd();
            }
        }
        ASSERT_TRUE(ads->WaitIdle(kWait));
        EXPECT_EQ(failed.Size(), c.ready ? 0u : 25u);
        for (auto& e : failed.Items()) EXPECT_EQ(e.code, AdErrorCode::NoFill);
    }
}

TEST_F(LocalAdMediationTest, TheSameSeedGivesTheSameFills) {
    auto s = TestSettings();
    s.Format(AdFormat::AppOpen).fillRate = 0.5;
    // Builds a new service for each run so that the random sequence starts over from the seed;
    // reusing one would continue the sequence and the two runs could differ.
    auto outcomes = [&](std::uint32_t seed) {
        auto ads = Make(s, seed);
        Initialise(*ads);
        std::vector<bool> ready;
        for (int i = 0; i < 32; ++i) {
            ads->LoadAd(AdFormat::AppOpen, "open-1");
            Step(*ads, 1.0);
            ready.push_back(ads->IsAdReady(AdFormat::AppOpen, "open-1"));
            // A filled ad is used up before the next round. If it stayed, every later entry would
            // read true whatever the draw had been.
            if (ready.back()) {
                ads->ShowAd(AdFormat::AppOpen, "open-1", "");
                ads->CloseShownAd();
            }
        }
        return ready;
    };
    const auto first = outcomes(42);
    EXPECT_EQ(first, outcomes(42));
    // Both outcomes must occur among the 32 loads, otherwise two runs that ignored the fill rate
    // would also compare equal.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(LocalAdMediationTest, ShowingWhatIsNotThereFailsToDisplay) {
    auto ads = Make();
    Inbox<AdError> failed;
    ads->Events(AdFormat::Interstitial).displayFailed.Add([&](const AdInfo&, const AdError& e) {
        failed.Push(e);
    });
    // First of three refusals, each for a different reason: not initialised, nothing loaded, and
    // another ad on screen. The codes are compared in this order at the end.
    ads->ShowAd(AdFormat::Interstitial, kInter, "Before");
    Initialise(*ads);
    ads->ShowAd(AdFormat::Interstitial, kInter, "NothingLoaded");
    LoadReady(*ads, AdFormat::Interstitial, kInter);
    ads->ShowAd(AdFormat::Interstitial, kInter, "First");
    EXPECT_FALSE(ads->IsAdReady(AdFormat::Interstitial, kInter)) << "a shown ad is used up";
    // Loading takes 1.5 s of the first ad's 5 s, so that ad is still on screen when the next show
    // is tried. A latency above 5 s in the settings would let it end and the show succeed.
    LoadReady(*ads, AdFormat::Interstitial, kInter);
    ads->ShowAd(AdFormat::Interstitial, kInter, "WhileShowing");
    ASSERT_TRUE(failed.WaitFor(3));
    ASSERT_TRUE(ads->WaitIdle(kWait));
    std::vector<AdErrorCode> codes;
    for (auto& e : failed.Items()) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<AdErrorCode>{AdErrorCode::NotInitialized, AdErrorCode::NotReady,
                                               AdErrorCode::AlreadyShowing}));
    EXPECT_TRUE(ads->IsAdReady(AdFormat::Interstitial, kInter)) << "a refused show keeps the ad";
}

// A format that does not fit the call is thrown straight at the caller instead of being reported
// through an event, and this happens even though the service has not been initialised.
TEST_F(LocalAdMediationTest, BannerFormatsAreRefusedByTheFullScreenCalls) {
    auto ads = Make();
    EXPECT_THROW(ads->LoadAd(AdFormat::Banner, "banner-1"), std::invalid_argument);
    EXPECT_THROW(ads->ShowAd(AdFormat::Mrec, "mrec-1", ""), std::invalid_argument);
    EXPECT_THROW(ads->CreateBanner(AdFormat::Rewarded, kRewarded, BannerPosition::TopCenter),
                 std::invalid_argument);
}

// Each test starts with a rewarded ad just put on screen and its full 15 s still to run. The
// handlers are added before the show, so that no impression or reward can slip past the inboxes.
class LocalRewardedAdTest : public LocalAdMediationTest {
protected:
    void SetUp() override {
        ads_ = Make();
        Initialise(*ads_);
        auto& e = ads_->Events(AdFormat::Rewarded);
        e.rewardEarned.Add([this](const AdInfo&, const AdReward& r) { rewards_.Push(r); });
        e.hidden.Add([this](const AdInfo& i) { hidden_.Push(i); });
        e.revenuePaid.Add([this](const AdInfo& i) { revenue_.Push(i); });
        LoadReady(*ads_, AdFormat::Rewarded, kRewarded);
        ads_->ShowAd(AdFormat::Rewarded, kRewarded, "ItemsUnlock");
    }

    std::unique_ptr<LocalAdMediation> ads_;
    Inbox<AdReward> rewards_;
    Inbox<AdInfo> hidden_;
    Inbox<AdInfo> revenue_;
};

TEST_F(LocalRewardedAdTest, ClosedBeforeItsEndEarnsNothing) {
    // 14.5 of the 15 s are gone, which leaves the 0.5 checked below and puts the close just short
    // of earning the reward.
    Step(*ads_, 14.5);
    auto shown = ads_->CurrentlyShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->format, AdFormat::Rewarded);
    EXPECT_EQ(shown->placement, "ItemsUnlock");
    EXPECT_DOUBLE_EQ(shown->secondsLeft, 0.5);

    EXPECT_TRUE(ads_->CloseShownAd());
    EXPECT_FALSE(ads_->CurrentlyShown());
    // The end that was planned at 15 s must not act on an ad already closed, or it would add a
    // reward and a second hidden event.
    Step(*ads_, 60.0);  // the end it would have had passes too
    ASSERT_TRUE(hidden_.WaitFor(1));
    EXPECT_EQ(rewards_.Size(), 0u);
    EXPECT_EQ(hidden_.Size(), 1u);
    EXPECT_FALSE(ads_->CloseShownAd());
}

TEST_F(LocalRewardedAdTest, WatchedToTheEndEarnsOnceThenCloses) {
    Step(*ads_, 15.0);
    ASSERT_TRUE(hidden_.WaitFor(1));
    EXPECT_FALSE(ads_->CurrentlyShown());
    EXPECT_FALSE(ads_->CloseShownAd()) << "closing after the end must not pay again";
    // Gives a second reward or hidden event time to turn up before the exact counts are checked.
    Step(*ads_, 15.0);
    ASSERT_EQ(rewards_.Size(), 1u);
    EXPECT_EQ(rewards_.Items()[0].label, "coins");
    EXPECT_EQ(rewards_.Items()[0].amount, 5);
    EXPECT_EQ(hidden_.Size(), 1u);
}

TEST_F(LocalRewardedAdTest, ClosedAsItEndsEarnsExactlyOnce) {
    // Not a Step, because pumping here would settle the end before the close is made. Whichever
    // side gets there first, 15 of 15 s count as watched, so the reward is due, and the other side
    // must find nothing left to do.
    clock_->Advance(15.0);  // the end is due; the player's close races the service's own
    ads_->CloseShownAd();
    ads_->Pump();
    ASSERT_TRUE(hidden_.WaitFor(1));
    ASSERT_TRUE(ads_->WaitIdle(kWait));
    EXPECT_EQ(rewards_.Size(), 1u);
    EXPECT_EQ(hidden_.Size(), 1u);
}

TEST_F(LocalRewardedAdTest, RewardAndRevenueArriveOnTheServiceThread) {
    // Atomic because the handler writes it on the service thread while the test thread reads it.
    std::atomic<bool> onServiceThread{false};
    ads_->Events(AdFormat::Rewarded).rewardEarned.Add([&](const AdInfo&, const AdReward&) {
        onServiceThread = ads_->IsServiceThread();
    });
    Step(*ads_, 15.0);
    ASSERT_TRUE(revenue_.WaitFor(1));
    ASSERT_TRUE(rewards_.WaitFor(1));
    EXPECT_NE(revenue_.Threads()[0], std::this_thread::get_id());
    EXPECT_NE(rewards_.Threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(onServiceThread);

    const auto paid = revenue_.Items()[0];
    EXPECT_EQ(paid.adUnitId, kRewarded);
    EXPECT_EQ(paid.formatText, "REWARDED");
    // The placement is the one passed to ShowAd in SetUp, and the amount below comes from the
    // rewarded row of the settings.
    EXPECT_EQ(paid.placement, "ItemsUnlock");
    EXPECT_DOUBLE_EQ(paid.revenue, 0.02);
    EXPECT_EQ(paid.currency, "USD");
    EXPECT_FALSE(paid.networkName.empty());
}

TEST_F(LocalAdMediationTest, AHiddenHandlerCanLoadTheNextAd) {
    auto ads = Make();
    Initialise(*ads);
    Inbox<AdInfo> loaded;
    auto& e = ads->Events(AdFormat::Interstitial);
    // Calls back into the service from inside one of its own callbacks. This would hang if
    // handlers ran while the service held a lock that LoadAd also needs.
    e.hidden.Add([&](const AdInfo&) { ads->LoadAd(AdFormat::Interstitial, kInter); });
    e.loaded.Add([&](const AdInfo& i) { loaded.Push(i); });
    LoadReady(*ads, AdFormat::Interstitial, kInter);
    ads->ShowAd(AdFormat::Interstitial, kInter, "LevelComplete");
    Step(*ads, 5.0);  // ends by itself; the handler asks for the next one
    EXPECT_FALSE(ads->CurrentlyShown());
    Step(*ads, 1.5);
    // One load comes from LoadReady and one from the handler. The second starts when the ad ends
    // at 5 s, so it is complete after a further 1.5 s.
    ASSERT_TRUE(loaded.WaitFor(2));
    EXPECT_TRUE(ads->IsAdReady(AdFormat::Interstitial, kInter));
}

TEST_F(LocalAdMediationTest, BannerViewsLoadShowPayHideAndRefresh) {
    auto ads = Make();
    Initialise(*ads);
    Inbox<AdInfo> revenue;
    Inbox<AdInfo> hidden;
    auto& e = ads->Events(AdFormat::Banner);
    e.revenuePaid.Add([&](const AdInfo& i) { revenue.Push(i); });
    e.hidden.Add([&](const AdInfo& i) { hidden.Push(i); });

    ads->CreateBanner(AdFormat::Banner, "banner-1", BannerPosition::TopCenter);
    ads->SetBannerExtraParameter("banner-1", "adaptive_banner", "true");
    ads->ShowBanner("banner-1");
    auto views = ads->Banners();
    ASSERT_EQ(views.size(), 1u);
    // Visible records what was asked for, not what is on screen: the view reports it before its
    // first ad has loaded.
    EXPECT_TRUE(views[0].visible);
    EXPECT_FALSE(views[0].loaded);
    EXPECT_EQ(views[0].position, BannerPosition::TopCenter);
    EXPECT_EQ(views[0].extraParameters.at("adaptive_banner"), "true");

    Step(*ads, 0.5);  // loaded while asked to be visible: the first impression
    ASSERT_TRUE(revenue.WaitFor(1));
    EXPECT_TRUE(ads->Banners()[0].loaded);
    Step(*ads, 30.0);  // a refresh is another impression
    ASSERT_TRUE(revenue.WaitFor(2));

    ads->HideBanner("banner-1");
    ASSERT_TRUE(hidden.WaitFor(1));
    // Three refresh periods pass without a third impression, so revenue depends on the view being
    // visible and not on the timer alone.
    Step(*ads, 90.0);  // hidden views earn nothing
    EXPECT_EQ(revenue.Size(), 2u);

    ads->CreateBanner(AdFormat::Banner, "banner-1", BannerPosition::BottomCenter);  // moves it
    EXPECT_EQ(ads->Banners()[0].position, BannerPosition::BottomCenter);
    ads->ShowBanner("banner-1");
    // A step of zero pumps and waits without moving time, so the third impression comes from
    // ShowBanner and cannot be a refresh.
    Step(*ads, 0.0);
    EXPECT_EQ(revenue.Size(), 3u) << "an ad already loaded shows at once";
}

TEST_F(LocalAdMediationTest, ABannerViewWithoutFillTriesAgain) {
    auto s = TestSettings();
    s.Format(AdFormat::Mrec).fillRate = 0.0;
    auto ads = Make(s);
    Initialise(*ads);
    Inbox<std::string> failed;
    ads->Events(AdFormat::Mrec).loadFailed.Add([&](const std::string& unit, const AdError&) {
        failed.Push(unit);
    });
    // The view is never shown, so creating it is enough to start loading. The first failure comes
    // at 0.5 s, the retry starts at 10.5 s and fails at 11 s.
    ads->CreateBanner(AdFormat::Mrec, "mrec-1", BannerPosition::BottomLeft);
    Step(*ads, 0.5);
    ASSERT_TRUE(failed.WaitFor(1));
    Step(*ads, 10.0);  // retry starts
    Step(*ads, 0.5);
    ASSERT_TRUE(failed.WaitFor(2));
    ads->DestroyBanner("mrec-1");
    // Leaves room for several more rounds of 10 s wait and 0.5 s load, any of which would raise
    // the count.
    Step(*ads, 60.0);
    EXPECT_EQ(failed.Size(), 2u) << "a destroyed view stops trying";
    EXPECT_TRUE(ads->Banners().empty());
}

}  // namespace
}  // namespace cab::services::testing
