/*
 * Runs the whole set of services behind Services::Instance with test settings, on a clock that the
 * tests advance themselves. Services::Reset builds the set from settings_, Step moves time on and
 * lets the services finish their work, and Shutdown ends it, if not in a test then in the
 * fixture's destructor. The tests then read back the JSON lines files, where they check that each
 * service leaves its own records, that secrets stay out of them, and that a shutdown waits for a
 * callback still running on a service thread.
 */
#include "platform/services/Services.h"

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class ServicesTest : public ServiceFixture {
protected:
    ServicesTest() {
        settings_ = ServiceSettings::Defaults();
        settings_.seed = 11;
        settings_.mediation.sdkKey = "secret-sdk-key-4b7f0c2e9a51d3";
        // The tests show an ad straight after its load latency has passed, so a load that came
        // back without an ad would break them.
        for (AdFormat f : kAllAdFormats) settings_.mediation.Format(f).fillRate = 1.0;
    }
    // This body runs before settings_ and the base fixture are destroyed, and also after a failed
    // ASSERT, so callbacks that refer to settings_ cannot outlive it.
    ~ServicesTest() override { Services::Shutdown(); }

    // Time moves first, so that Pump already sees the work that has become due. A failed ASSERT in
    // here returns from Step alone; the calling test goes on, which is why tests check the result
    // they need afterwards.
    void Step(double seconds) {
        clock_->Advance(seconds);
        Services::Instance().Pump();
        ASSERT_TRUE(Services::Instance().WaitIdle(kWait));
    }

    // Every line of every event file, and the names of the files.
    std::string AllEventText(std::vector<std::string>* files = nullptr) const {
        std::string all;
        // The iterator gives the files in no particular order, so callers may count the names or
        // search the text but must not rely on positions.
        for (auto& entry : std::filesystem::directory_iterator(dataDir_ / "analytics")) {
            if (files) files->push_back(entry.path().filename().string());
            all += ReadText(entry.path());
        }
        return all;
    }

    ServiceSettings settings_;
};

TEST_F(ServicesTest, ResetBuildsTheServicesFromTheGivenSettings) {
    settings_.mediation.name = "FromTheTest";
    Services::Reset(settings_);
    auto& services = Services::Instance();
    EXPECT_EQ(services.Settings().mediation.name, "FromTheTest");
    EXPECT_EQ(services.GetAdMediation().Settings().name, "FromTheTest");
    AdMediation& ads = services.GetAdMediation();  // what game code holds
    EXPECT_FALSE(ads.IsInitialized());

    // The references taken above are dead from here on; the next line has to ask Instance again
    // instead of using them.
    Services::Shutdown();
    EXPECT_NE(&Services::Instance(), nullptr);  // made again, from the settings files
}

// Drives every service the way the game does and checks the record each one leaves.
TEST_F(ServicesTest, EveryServiceWritesItsOwnJsonLinesAndNoSecret) {
    StreamRecorder stream;
    Services::Reset(settings_);
    auto& s = Services::Instance();
    auto& ads = s.GetAdMediation();
    // A reference into the fixture, not a copy: the callback below keeps using it from another
    // thread until the services are shut down.
    const auto& units = settings_.mediation;
    const std::string rewarded = units.Format(AdFormat::Rewarded).unitId;

    // Revenue is reported onwards from the mediation service's thread, as the ad facade does.
    ads.Events(AdFormat::Rewarded).revenuePaid.Add([&s, &units](const AdInfo& info) {
        if (s.GetEventAnalytics().IsReady())
            s.GetEventAnalytics().LogEvent("ad_impression", {{"ad_platform", units.name},
                                                             {"ad_source", info.networkName},
                                                             {"ad_unit_name", info.adUnitId},
                                                             {"ad_format", info.formatText},
                                                             {"value", info.revenue},
                                                             {"currency", std::string("USD")}});
        AdRevenue report;
        report.source = units.attributionSource;
        report.revenue = info.revenue;
        report.network = info.networkName;
        report.parameters = {{"ad_unit", info.adUnitId}, {"ad_type", info.formatText}};
        s.GetAttribution().TrackAdRevenue(report);
        s.GetGameAnalytics().AddAdEvent(GameAdKind::Reward, units.name, info.adUnitId, info.revenue);
    });
    Inbox<std::string> token;
    s.GetPushMessaging().AddTokenListener([&](const std::string& t) { token.Push(t); });
    s.GetEventAnalytics().CheckAndFixDependenciesAsync([](DependencyStatus) {});
    s.GetGameAnalytics().Initialize();
    // The fetch below has to replace this default. The later check for ValueSource::Remote
    // therefore shows that the fetch finished and that its callback ran Activate.
    s.GetRemoteConfig().SetDefaults({{"AdDelay", 60LL}});
    s.GetRemoteConfig().FetchAsync(60.0, [&s](FetchTaskState) { s.GetRemoteConfig().Activate(); });
    ads.SetSdkKey(units.sdkKey);
    ads.Initialize([](const SdkConfiguration&) {});
    Step(units.initDelay);
    ASSERT_TRUE(ads.IsInitialized());
    ASSERT_TRUE(token.WaitFor(1));
    EXPECT_EQ(s.GetRemoteConfig().GetValue("AdDelay").source, ValueSource::Remote);

    // Each stage needs its own step: the load is complete after loadLatency, and only then is
    // there an ad to show, which runs for its duration.
    ads.LoadAd(AdFormat::Rewarded, rewarded);
    Step(units.Format(AdFormat::Rewarded).loadLatency);
    ads.ShowAd(AdFormat::Rewarded, rewarded, "LevelUp");
    Step(units.Format(AdFormat::Rewarded).duration);
    // One ad shown means one revenue callback, and so one report to each service. The count of 1
    // here also shows that event analytics was ready by then, since the callback skips it
    // otherwise.
    EXPECT_EQ(s.GetEventAnalytics().SentCount(), 1);
    EXPECT_EQ(s.GetAttribution().SentCount(), 1);
    EXPECT_EQ(s.GetGameAnalytics().SentCount(), 1);

    for (std::string file : {"ads.jsonl", "gameanalytics.jsonl", "events.jsonl", "attribution.jsonl",
                             "remoteconfig.jsonl", "push.jsonl"}) {
        SCOPED_TRACE(file);
        auto lines = ReadLines(file);
        ASSERT_FALSE(lines.empty());
        // The file name up to the dot is the service name expected in each line, so "ads.jsonl"
        // must hold lines whose service is "ads".
        const std::string service = file.substr(0, file.find('.'));
        for (auto& line : lines) {
            EXPECT_EQ(line.value("service", ""), service) << line;
            EXPECT_TRUE(line.contains("event")) << line;
            EXPECT_GE(line.value("time", 0.0), 1'700'000'000.0) << line;  // the test's wall clock
            EXPECT_EQ(line.value("utc", "").size(), 24u) << line;
        }
    }
    EXPECT_EQ(Lines("ads.jsonl", "reward_earned").size(), 1u);
    // Parameters are written as an array in the order given. Index 4 is the fifth entry of the
    // callback's list, after platform, source, unit name and format: the revenue value.
    EXPECT_DOUBLE_EQ(Lines("events.jsonl", "event").at(0)["parameters"][4]["value"].get<double>(),
                     units.Format(AdFormat::Rewarded).revenue);

    std::vector<std::string> files;
    const std::string all = AllEventText(&files);
    // The six files checked above and no others, so the search for secrets below covers the whole
    // analytics directory.
    EXPECT_EQ(files.size(), 6u);
    const std::string secret = units.sdkKey;
    const std::string pushToken = token.Items()[0];
    EXPECT_EQ(all.find(secret), std::string::npos) << "the SDK key was written";
    EXPECT_EQ(all.find(pushToken), std::string::npos) << "the push token was written";
    EXPECT_NE(Lines("ads.jsonl", "sdk_key_set").at(0).value("sdk_key", ""), "") << "masked, not left out";

    bool sawService = false;
    for (auto& e : stream.Events()) {
        const std::string text = e.dump();
        EXPECT_EQ(text.find(secret), std::string::npos);
        EXPECT_EQ(text.find(pushToken), std::string::npos);
        // One matching record is enough; the flag stays set while the rest of the stream is still
        // searched for secrets.
        sawService |= e.value("type", "") == "service" && e.value("service", "") == "ads";
    }
    EXPECT_TRUE(sawService);
}

// A revenue callback on the mediation thread reports to the other services. Shutting down while
// it runs must not destroy those services under it (ASan sees the use after free if it does).
TEST_F(ServicesTest, ShutdownStopsEveryThreadBeforeAnyServiceGoes) {
    Services::Reset(settings_);
    auto& s = Services::Instance();
    auto& ads = s.GetAdMediation();
    Inbox<int> entered;
    ads.Events(AdFormat::Interstitial).revenuePaid.Add([&s, &entered](const AdInfo& info) {
        entered.Push(1);
        // Nothing is ever pushed to this temporary inbox, so the wait runs its full 100 ms and
        // holds the callback open.
        Inbox<int>().WaitFor(1, 100ms);  // Shutdown is under way meanwhile
        s.GetGameAnalytics().AddAdEvent(GameAdKind::Interstitial, "p", info.adUnitId, info.revenue);
        s.GetAttribution().TrackAdRevenue({"local", info.revenue, "USD", "", "", "", {}});
    });
    ads.SetSdkKey(settings_.mediation.sdkKey);
    ads.Initialize({});
    Step(settings_.mediation.initDelay);
    const auto unit = settings_.mediation.Format(AdFormat::Interstitial).unitId;
    ads.LoadAd(AdFormat::Interstitial, unit);
    Step(settings_.mediation.Format(AdFormat::Interstitial).loadLatency);
    ads.ShowAd(AdFormat::Interstitial, unit, "LevelFailed");
    // Shutdown must start while the callback is running. Without this wait it could come before
    // the callback had begun, and the test would prove nothing.
    ASSERT_TRUE(entered.WaitFor(1));
    Services::Shutdown();
    // The callback reports to attribution last, so this one line shows that it ran to its end
    // during Shutdown and that its record reached the file.
    EXPECT_EQ(Lines("attribution.jsonl", "ad_revenue").size(), 1u);
}

TEST_F(ServicesTest, ASecretIsMaskedEvenWhereAServiceWasNotToldItIsOne) {
    Services::Reset(settings_);
    auto& s = Services::Instance();
    s.GetEventAnalytics().CheckAndFixDependenciesAsync([](DependencyStatus) {});
    Step(1.0);
    // A careless caller passes the key on as an event parameter.
    s.GetGameAnalytics().Initialize();
    // The key is embedded in a longer value on purpose: just the secret part is replaced, and
    // "prefix-" survives in the expected text.
    s.GetGameAnalytics().AddDesignEvent("Oops", {{"key", "prefix-" + settings_.mediation.sdkKey}});
    const auto design = Lines("gameanalytics.jsonl", "design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["parameters"][0]["value"], "prefix-***");
}

}  // namespace
}  // namespace cab::services::testing
