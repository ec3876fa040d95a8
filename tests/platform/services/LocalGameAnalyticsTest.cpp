/*
 * Tests a game event service that accepts nothing before it is initialised, refuses malformed
 * events and brings in remote values after a simulated delay. Events are checked through the sent
 * and dropped counters and through gameanalytics.jsonl, where progression, design and ad events
 * are separate kinds. For the remote values a test moves the manual clock, pumps the service and
 * waits until it is idle before it reads anything.
 */
#include "platform/services/LocalGameAnalytics.h"

#include <cmath>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class LocalGameAnalyticsTest : public ServiceFixture {
protected:
    LocalGameAnalyticsTest() {
        GameAnalyticsSettings s;
        s.remoteValues = {{"InterDelay", "12"}};
        s.refreshLatency = 0.5;
        ga_ = std::make_unique<LocalGameAnalytics>(s);
    }

    void Step(double seconds) {
        clock_->Advance(seconds);
        ga_->Pump();
        // A fatal assertion leaves only Step(), not the calling test, which carries on with the
        // failure recorded.
        ASSERT_TRUE(ga_->WaitIdle(kWait));
    }

    std::unique_ptr<LocalGameAnalytics> ga_;
};

TEST_F(LocalGameAnalyticsTest, EventsBeforeInitialiseAreDropped) {
    ga_->AddProgressionEvent(ProgressionStatus::Start, "Level_", "1");
    ga_->AddDesignEvent("InterAd", {{"Level", "11"}, {"Placement", "LevelComplete"}});
    EXPECT_EQ(ga_->DroppedCount(), 2);
    ga_->Initialize();
    ga_->AddProgressionEvent(ProgressionStatus::Complete, "Level_", "1");
    ga_->AddDesignEvent("InterAd", {{"Level", "11"}, {"Placement", "LevelComplete"}});
    ga_->AddAdEvent(GameAdKind::Reward, "LocalMediation", "rewarded-1", 0.02);
    EXPECT_EQ(ga_->SentCount(), 3);

    auto progression = Lines("gameanalytics.jsonl", "progression");
    // One line although the event was logged twice: the one from before Initialize() is not
    // written later under its own kind.
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["status"], "complete");
    EXPECT_EQ(progression[0]["progression2"], "1");
    auto design = Lines("gameanalytics.jsonl", "design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["parameters"][1]["value"], "LevelComplete");
    auto ad = Lines("gameanalytics.jsonl", "ad");
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_EQ(ad[0]["kind"], "reward");
}

TEST_F(LocalGameAnalyticsTest, MalformedEventsAreDropped) {
    ga_->Initialize();
    // Each of the five calls breaks one rule: an empty first part, a third part after an empty
    // second, an empty design event, a negative amount and a NaN amount.
    ga_->AddProgressionEvent(ProgressionStatus::Fail, "");
    ga_->AddProgressionEvent(ProgressionStatus::Fail, "Level_", "", "x");
    ga_->AddDesignEvent("", {});
    ga_->AddAdEvent(GameAdKind::Banner, "p", "u", -1.0);
    ga_->AddAdEvent(GameAdKind::Banner, "p", "u", std::nan(""));
    EXPECT_EQ(ga_->DroppedCount(), 5);
    // Empty second and third parts are fine as long as no filled part follows an empty one.
    ga_->AddProgressionEvent(ProgressionStatus::Fail, "Level_", "", "", 3);
    EXPECT_EQ(ga_->SentCount(), 1);
    EXPECT_EQ(Lines("gameanalytics.jsonl", "progression").at(0)["score"], 3);
}

TEST_F(LocalGameAnalyticsTest, RemoteValuesArriveAfterARefreshOnTheServiceThread) {
    Inbox<int> ready;
    // IsServiceThread() is asked inside the callback, since only there does it tell which thread
    // delivers the news.
    ga_->OnRemoteValuesReady().Add([&] { ready.Push(ga_->IsServiceThread() ? 1 : 0); });
    ga_->RefreshRemoteValues();  // before Initialize: ignored
    // Twice the latency of 0.5 s, so a refresh that had been accepted would be finished by now.
    Step(1.0);
    EXPECT_EQ(ready.Size(), 0u);
    EXPECT_EQ(ga_->GetRemoteValue("InterDelay", "20"), "20");

    ga_->Initialize();           // starts the first refresh
    ga_->RefreshRemoteValues();  // joins it
    Step(0.4);
    EXPECT_FALSE(ga_->RemoteValuesReady());
    Step(0.1);
    ASSERT_TRUE(ready.WaitFor(1));
    // A single entry for two requests: the joined refresh tells the listeners once.
    EXPECT_EQ(ready.Items(), std::vector<int>{1});
    EXPECT_EQ(ga_->GetRemoteValue("InterDelay", "20"), "12");
    EXPECT_EQ(ga_->GetRemoteValue("Unknown", "fallback"), "fallback");

    ga_->RefreshRemoteValues();  // every completed refresh tells the listeners again
    Step(0.5);
    // WaitFor() counts all items since the start, so 2 means one more than before.
    ASSERT_TRUE(ready.WaitFor(2));
}

}  // namespace
}  // namespace cab::services::testing
