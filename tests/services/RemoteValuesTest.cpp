/*
 * Follows RemoteValues through its three states: fixed answers before iniliaze, the registered
 * defaults after it, and the served values once a fetch has been activated. A typical test makes
 * the component, ticks once, calls iniliaze and steps the clock by the 0.8 s fetch latency, so
 * that the service delivers and the component reacts in the tick that follows. Failed, cancelled
 * and throttled fetches must leave the defaults in force. The ad gate builds on the same lookups
 * and keeps its last opening in the static Time1ForAds, which the fixture resets for each run.
 * Results are read from the lookups, the captured log and "remoteconfig.jsonl".
 */
#include "services/RemoteValues.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "platform/LogCapture.h"

namespace servicestest {
namespace {

using cab::services::FetchTaskState;
using cab::services::ValueSource;

// The capture is a member, so it spans the whole test and is not emptied by Restart. A test that
// loops over several runs needs a capture of its own.
class RemoteValuesTest : public ServicesWorld {
protected:
    // AdIds is set before the first tick and before iniliaze, which registers it as the default
    // for the "AdIds" key.
    RemoteValues* Remote() {
        auto* remote = Make<RemoteValues>("RemoteValues");
        remote->AdIds = "scene-ids";
        return remote;
    }
    // The "RemoteConfig::" lines written so far, in order.
    std::vector<std::string> ConfigLines() const {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the text, so this is a prefix test.
        // It leaves out the "Getting Remote Value" lines, which belong to the lookups.
        for (auto& line : log_.Lines())
            if (line.text.rfind("RemoteConfig::", 0) == 0) out.push_back(line.text);
        return out;
    }
    std::size_t FetchRequests() const { return Lines("remoteconfig.jsonl", "fetch_requested").size(); }

    cab::LogCapture log_;
};

TEST_F(RemoteValuesTest, LookupsBeforeIniliazeAnswerWithoutAskingTheService) {
    RemoteValues* remote = Remote();
    // Runs the component's Start, which does not fetch by itself: the request count at the end is
    // still 0.
    world().Tick();
    EXPECT_TRUE(remote->isFloorIDEnabled());
    EXPECT_TRUE(remote->isOpenAdEnabled());
    EXPECT_EQ(remote->ModeNumberPos(), 0.0) << "although the default of OpenWorldModeTest is 1";
    EXPECT_EQ(remote->ReturnAdIds(), "scene-ids");
    EXPECT_FALSE(remote->isDealayCompleteForAds());
    EXPECT_DOUBLE_EQ(RemoteValues::Time1ForAds, DateTimeUtc::MinValue) << "a shut gate stamps nothing";
    EXPECT_TRUE(log_.Find(cab::LogLevel::Info, "Getting Remote Value").empty());
    EXPECT_EQ(FetchRequests(), 0u);
}

TEST_F(RemoteValuesTest, IniliazeRegistersTheDefaultsInTableOrderAndFetchesOncePerRun) {
    RemoteValues* remote = Remote();
    world().Tick();
    remote->iniliaze();
    // Repeated on purpose: a second call must neither add to the five defaults nor register them
    // or fetch again.
    remote->iniliaze();
    ASSERT_EQ(remote->defaults.size(), 5u);
    std::vector<std::string> keys;
    for (auto& [key, value] : remote->defaults) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"FloorID", "OpenAd", "AdDelay", "AdIds", "OpenWorldModeTest"}));

    // Until the fetch is activated, the registered defaults answer.
    auto& config = services().GetRemoteConfig();
    struct Case {
        const char* key;
        const char* text;
    };
    for (auto c : {Case{"FloorID", "true"}, Case{"OpenAd", "true"}, Case{"AdDelay", "60"},
                   Case{"AdIds", "scene-ids"}, Case{"OpenWorldModeTest", "1"}}) {
        auto value = config.GetValue(c.key);
        EXPECT_EQ(value.text, c.text) << c.key;
        // The text alone would not tell where a value came from: "OpenAd" is "true" both as a
        // default and as served.
        EXPECT_EQ(value.source, ValueSource::Default) << c.key;
    }
    EXPECT_EQ(remote->ModeNumberPos(), 1.0);

    Step(0.8);
    // Goes well past the 60 s cache, so the count that stays at 1 after another iniliaze cannot be
    // put down to values that are still fresh.
    Step(120.0);
    remote->iniliaze();
    EXPECT_EQ(FetchRequests(), 1u);
    EXPECT_EQ(Lines("remoteconfig.jsonl", "defaults_set").size(), 1u);

    // A successful start writes three lines, in this order.
    auto lines = ConfigLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "RemoteConfig::Fetching data...");
    EXPECT_EQ(lines[1], "RemoteConfig::Fetch completed successfully!");
    // This line ends in a time, so only its beginning is compared here. The time is checked below
    // against the service's own fetch time.
    EXPECT_EQ(lines[2].rfind("RemoteConfig::Remote data loaded and ready (last fetch time ", 0), 0u)
        << lines[2];
    const auto fetchTime = services().GetRemoteConfig().Info().fetchTime;
    EXPECT_NE(lines[2].find(DateTimeUtc::Text(fetchTime) + ")."), std::string::npos) << lines[2];

    // Activated: the served values answer now.
    EXPECT_FALSE(remote->isFloorIDEnabled());
    EXPECT_TRUE(remote->isOpenAdEnabled());
    EXPECT_EQ(remote->ModeNumberPos(), 3.0);
    EXPECT_EQ(remote->ReturnAdIds(), "remote-ids");
    // One match although ModeNumberPos was asked twice: the call before the fetch logged the
    // default 1, this one the served 3.
    EXPECT_EQ(
        log_.Find(cab::LogLevel::Info, "Getting Remote Value for Key: OpenWorldModeTest Value:3").size(), 1u);
}

TEST_F(RemoteValuesTest, FetchDataAsyncHandsBackTheTaskThatCompletesAfterItIsLogged) {
    RemoteValues* remote = Remote();
    world().Tick();
    auto task = remote->FetchDataAsync();
    EXPECT_EQ(task.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // Moves the clock and pumps without ticking the world, unlike Step, so the task has to
    // complete without the component's next tick.
    clock_->Advance(0.8);
    services().Pump();
    // The services deliver on their own threads, so this waits in real time for the result. The
    // log line checked below must already be there once the task is ready.
    ASSERT_EQ(task.wait_for(cab::services::testing::kWait), std::future_status::ready);
    EXPECT_EQ(task.get(), FetchTaskState::Completed);
    EXPECT_EQ(log_.Find(cab::LogLevel::Info, "RemoteConfig::Fetch completed successfully!").size(), 1u);
}

// Each failed outcome is only logged; the lookups keep answering with the defaults.
TEST_F(RemoteValuesTest, FailedAndCancelledFetchesAreLoggedAndActivateNothing) {
    struct Case {
        const char* name;
        bool fails;
        bool cancelled;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"error",
         true,
         false,
         {"RemoteConfig::Fetching data...", "RemoteConfig::Fetch encountered an error.",
          "RemoteConfig::Fetch failed for unknown reason"}},
        {"cancelled",
         false,
         true,
         {"RemoteConfig::Fetching data...", "RemoteConfig::Fetch canceled.",
          "RemoteConfig::Latest Fetch call still pending."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = TestSettings();
        settings.remoteConfig.fetchFails = c.fails;
        settings.remoteConfig.fetchCancelled = c.cancelled;
        Restart(settings);
        // Opened after Restart, so it holds this case's lines only, while log_ would gather those
        // of both cases.
        cab::LogCapture log;
        RemoteValues* remote = Remote();
        world().Tick();
        remote->iniliaze();
        Step(0.8);
        std::vector<std::string> lines;
        for (auto& l : log.Lines())
            if (l.text.rfind("RemoteConfig::", 0) == 0) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(remote->isFloorIDEnabled()) << "the default, not the served false";
        // 1 is the registered default. An uninitialised component would answer 0 and an activated
        // fetch 3, so a failed fetch leaves the component initialised.
        EXPECT_EQ(remote->ModeNumberPos(), 1.0);
        EXPECT_EQ(services().GetRemoteConfig().GetValue("AdDelay").source, ValueSource::Default);
    }
}

TEST_F(RemoteValuesTest, AThrottledFetchLogsTheThrottleEndAndActivatesNothing) {
    // Something fetched 70 s ago (outside the 60 s cache, inside the service's 600 s window).
    auto& config = services().GetRemoteConfig();
    cab::services::testing::Inbox<FetchTaskState> earlier;
    // Asks the service directly, past the component, so this fetch adds no "RemoteConfig::" line
    // to the three expected below.
    config.FetchAsync(0.0, [&](FetchTaskState s) { earlier.Push(s); });
    Step(0.8);
    ASSERT_TRUE(earlier.WaitFor(1));
    // The window counts from the request, not from its completion 0.8 s later. The component asks
    // 70.8 s after that request, and the throttle ends at 600 s.
    const double firstRequest = clock_->Now() - 0.8;
    Step(70.0);

    RemoteValues* remote = Remote();
    world().Tick();
    remote->iniliaze();
    // Settles without moving the clock: a throttled fetch is answered at once, with no latency to
    // wait for.
    Settle();
    auto lines = ConfigLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "RemoteConfig::Fetch encountered an error.");
    EXPECT_EQ(lines[2], "RemoteConfig::Fetch throttled until " + DateTimeUtc::Text(firstRequest + 600.0));
    EXPECT_TRUE(Lines("remoteconfig.jsonl", "activate").empty());
    EXPECT_TRUE(remote->isFloorIDEnabled());
}

TEST_F(RemoteValuesTest, AdDelayGateOpensFirstThenOnlyStrictlyAfterTheRemoteDelay) {
    RemoteValues* remote = Remote();
    world().Tick();
    remote->iniliaze();
    Step(0.8);  // "AdDelay" is 90 from now on
    const double t0 = clock_->Now();
    // Time1ForAds still holds MinValue, so the time passed is far beyond any delay and the first
    // ask opens the gate and stamps t0.
    EXPECT_TRUE(remote->isDealayCompleteForAds());
    EXPECT_DOUBLE_EQ(RemoteValues::Time1ForAds, t0);
    // Exactly 90 s is not enough, as the comparison is strict. The refused ask leaves the stamp at
    // t0, so the wait is not prolonged and 90.5 s opens the gate.
    clock_->SetNow(t0 + 90.0);
    EXPECT_FALSE(remote->isDealayCompleteForAds());
    EXPECT_DOUBLE_EQ(RemoteValues::Time1ForAds, t0);
    clock_->SetNow(t0 + 90.5);
    EXPECT_TRUE(remote->isDealayCompleteForAds());
    // Three asks, three lines: the refused one logs the delay too.
    EXPECT_EQ(log_.Find(cab::LogLevel::Info, "RemoteConfig::Value for Ad Delay is:90").size(), 3u);
    EXPECT_EQ(log_.Find(cab::LogLevel::Info, "RemoteConfig::Value for SecondsPassed is: 90.5").size(), 1u);
    // Each ask reads "AdDelay" twice.
    EXPECT_EQ(log_.Find(cab::LogLevel::Info, "Getting Remote Value for Key: AdDelay Value:90").size(), 6u);
}

TEST_F(RemoteValuesTest, WithTheDefaultDelayTheGateWaitsSixtySeconds) {
    auto settings = TestSettings();
    // The fetch still runs, but "AdDelay" is not among the served values, so the registered
    // default of 60 decides: shut at 60 s, open at 60.25 s.
    settings.remoteConfig.values.clear();  // the service serves nothing: defaults stand
    Restart(settings);
    RemoteValues* remote = Remote();
    world().Tick();
    remote->iniliaze();
    Step(0.8);
    const double t0 = clock_->Now();
    EXPECT_TRUE(remote->isDealayCompleteForAds());
    clock_->SetNow(t0 + 60.0);
    EXPECT_FALSE(remote->isDealayCompleteForAds());
    clock_->SetNow(t0 + 60.25);
    EXPECT_TRUE(remote->isDealayCompleteForAds());
}

TEST_F(RemoteValuesTest, AFetchThatEndsAfterTheComponentIsGoneIsNotHandled) {
    RemoteValues* remote = Remote();
    world().Tick();
    remote->iniliaze();
    cab::Destroy(&remote->gameObject());
    // Destroys the component while the fetch is in flight. The service still finishes it in the
    // Step below, but only the line logged at the start of the fetch may appear.
    world().Tick();
    EXPECT_FALSE(RemoteValues::Instance);
    Step(0.8);
    EXPECT_EQ(ConfigLines(), (std::vector<std::string>{"RemoteConfig::Fetching data..."}));
}

}  // namespace
}  // namespace servicestest
