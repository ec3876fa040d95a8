/*
 * Tests which logged events a local analytics service accepts and which it turns away, read both
 * from its counters and from the lines it writes to events.jsonl. A test builds the service with a
 * passing or a failing dependency check, runs that check by moving the manual clock, and then logs
 * events. Accepted events are written under the kind "event" and refused ones under "dropped", so
 * the tests can compare both by name.
 */
#include "platform/services/LocalEventAnalytics.h"

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class LocalEventAnalyticsTest : public ServiceFixture {
protected:
    void Make(bool checkFails) {
        EventAnalyticsSettings s;
        s.dependencyCheckFails = checkFails;
        // Check() advances the clock by the same 0.3 s, so the two numbers have to change
        // together.
        s.dependencyCheckDelay = 0.3;
        events_ = std::make_unique<LocalEventAnalytics>(s);
    }

    DependencyStatus Check() {
        Inbox<DependencyStatus> status;
        events_->CheckAndFixDependenciesAsync([&](DependencyStatus s) { status.Push(s); });
        clock_->Advance(0.3);
        events_->Pump();
        // The status is delivered on another thread, so it has to be waited for before Threads()
        // and Items() are indexed; at(0) throws on an empty list.
        EXPECT_TRUE(status.WaitFor(1));
        EXPECT_NE(status.Threads().at(0), std::this_thread::get_id());
        return status.Items().at(0);
    }

    std::vector<std::string> Names(const std::string& event) const {
        std::vector<std::string> names;
        // A line without a name shows up as an empty string, so it fails the comparison in the
        // test instead of throwing here.
        for (auto& j : Lines("events.jsonl", event)) names.push_back(j.value("name", ""));
        return names;
    }

    std::unique_ptr<LocalEventAnalytics> events_;
};

TEST_F(LocalEventAnalyticsTest, EventsBeforeTheCheckHasPassedAreDroppedNotQueued) {
    Make(false);
    events_->LogEvent("MainMenu_Screen_Opened");
    EXPECT_EQ(Check(), DependencyStatus::Available);
    EXPECT_TRUE(events_->IsReady());
    events_->LogEvent("GamePlay_Level_1_Started");
    // One dropped and one sent: passing the check later does not bring the first event back, or
    // SentCount() would be 2.
    EXPECT_EQ(events_->DroppedCount(), 1);
    EXPECT_EQ(events_->SentCount(), 1);
    EXPECT_EQ(Names("dropped"), std::vector<std::string>{"MainMenu_Screen_Opened"});
    EXPECT_EQ(Names("event"), std::vector<std::string>{"GamePlay_Level_1_Started"});
}

TEST_F(LocalEventAnalyticsTest, AFailedCheckDropsEveryEventForGood) {
    Make(true);
    const auto status = Check();
    EXPECT_EQ(status, DependencyStatus::UnavailableOther);
    EXPECT_EQ(StatusName(status), "UnavailableOther");
    EXPECT_FALSE(events_->IsReady());
    // Switching collection on does not override a failed check: both events logged after it still
    // count as dropped.
    events_->SetCollectionEnabled(true);
    events_->LogEvent("GamePlay_Level_1_Started");
    events_->LogEvent("ad_impression", {{"value", 0.01}});
    EXPECT_EQ(events_->SentCount(), 0);
    EXPECT_EQ(events_->DroppedCount(), 2);
    EXPECT_TRUE(Names("event").empty());
    auto dropped = Lines("events.jsonl", "dropped");
    ASSERT_EQ(dropped.size(), 2u);
    // The reason written with a dropped event contains the name of the check's status, which is
    // why StatusName() is compared above.
    EXPECT_NE(dropped[0].value("reason", "").find("UnavailableOther"), std::string::npos) << dropped[0];
}

TEST_F(LocalEventAnalyticsTest, CollectionSwitchedOffDrops) {
    Make(false);
    // Passing the check first isolates the switch; without it "Paused" would be dropped because of
    // the missing check.
    Check();
    events_->SetCollectionEnabled(false);
    EXPECT_FALSE(events_->IsReady());
    events_->LogEvent("Paused");
    events_->SetCollectionEnabled(true);
    events_->LogEvent("Resumed");
    EXPECT_EQ(Names("dropped"), std::vector<std::string>{"Paused"});
    EXPECT_EQ(Names("event"), std::vector<std::string>{"Resumed"});
}

TEST_F(LocalEventAnalyticsTest, NamesAndParametersTheServiceWouldRefuseAreDropped) {
    Make(false);
    Check();
    // The first four rows have a bad event name. The last three have a good name and one bad
    // parameter, so a single parameter is enough to refuse the whole event.
    const std::vector<std::pair<std::string, std::vector<EventParameter>>> refused = {
        {"", {}},
        {"1_starts_with_digit", {}},
        {"has space", {}},
        {std::string(41, 'a'), {}},
        {"ok_name", {{"bad name", 1.0}}},
        {"ok_name", {{"long_text", std::string(101, 'x')}}},
        {"ok_name", {{"nan", std::nan("")}}},
    };
    for (auto& [name, parameters] : refused) events_->LogEvent(name, parameters);
    EXPECT_EQ(events_->DroppedCount(), static_cast<int>(refused.size()));
    // 40 characters pass where the 41 in the table were refused, which fixes the limit exactly. A
    // count of 1 also shows that no row of the table was sent.
    events_->LogEvent(std::string(40, 'a'));
    EXPECT_EQ(events_->SentCount(), 1);
}

TEST_F(LocalEventAnalyticsTest, ParametersAreWrittenInTheirOrderWithTheirTypes) {
    Make(false);
    Check();
    events_->LogEvent("ad_impression", {{"ad_platform", std::string("LocalMediation")},
                                        {"ad_source", std::string("NetA")},
                                        {"value", 0.025},
                                        {"currency", std::string("USD")}});
    auto lines = Lines("events.jsonl", "event");
    ASSERT_EQ(lines.size(), 1u);
    // Parameters are an array of name and value pairs, because the keys of a JSON object would
    // come back sorted, with "currency" ahead of "value".
    const auto& p = lines[0]["parameters"];
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0]["name"], "ad_platform");
    EXPECT_EQ(p[1]["value"], "NetA");
    EXPECT_EQ(p[2]["name"], "value");
    EXPECT_DOUBLE_EQ(p[2]["value"].get<double>(), 0.025);
    EXPECT_EQ(p[3]["value"], "USD");
}

}  // namespace
}  // namespace cab::services::testing
