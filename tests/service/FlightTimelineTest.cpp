// The flight's timeline as it is kept while an autopilot flies: every call of every passenger is an
// order from the tick it rang, taken and then served or expired when the passenger's state said so,
// the meter sampled once a second of flight time, and a flight that goes badly (a slow attendant)
// keeps its expired orders.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/GameHost.h"
#include "app/SimFlight.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "service/CustomerBehavior.h"
#include "service/FlightTimeline.h"
#include "service/PSMeterManagement.h"

namespace {

using cab::app::FlightResult;
using cab::app::FlightSpec;

// What a watcher sees of the flight from the passengers' own states, tick by tick.
struct Seen {
    // A time of -1 means the step never happened: an order that expires before it is taken keeps
    // taken at -1, and one still open when watching stops keeps ended at -1.
    struct Order {
        int passenger;
        float called, taken = -1, ended = -1;
        int outcome = TimelineOrder::Waiting;
    };
    std::vector<Order> orders;
    // The open order is an index into orders, or -1 for none; an index stays valid when push_back
    // moves the vector's elements.
    std::map<const CustomerBehavior*, std::pair<int, int>> last;  // state, open order
    std::map<long, float> meter;                                  // flight second -> satisfaction
    // Copied from the timeline on each callback, so the last copy is what remains to compare once
    // RunFlight has returned.
    struct Kept {
        float elapsed = 0;
        std::vector<float> satisfaction;
        std::vector<TimelineOrder> orders;
    } kept;
};

// Flies one autopilot flight with a fixed seed and derives the orders from changes of
// CurrentStateID, independently of the timeline's own list. It returns a value, so its checks are
// EXPECT; gtest's ASSERT needs a void function.
Seen Fly(int level, float skill, double seconds) {
    cab::DataFolder::SetOverride(cab::DataFolder::Path() / "timeline");
    FlightSpec plan;
    plan.level = level;
    plan.seed = 21;
    plan.skill = cab::app::AutopilotSkill::FromLevel(skill);
    plan.maxGameSeconds = seconds;
    Seen seen;
    FlightResult r = cab::app::RunFlight(plan, [&](cab::app::GameHost& host) {
        FlightTimeline* t = FlightTimeline::instance.Get();
        if (!t) return;
        // Samples only within half a tick (about 0.008 s) of a whole second: 12.000 is stored
        // under 12, while 12.017 is skipped. emplace keeps the first sample if a second comes up
        // twice.
        if (const PSMeterManagement* m = PSMeterManagement::instance.Get())
            if (std::fabs(t->elapsed - std::round(t->elapsed)) < 0.5f / 60)
                seen.meter.emplace(std::lround(t->elapsed), m->Satisfaction());
        for (cab::SceneObject* o :
             host.world().FindAllWithComponent(cab::ClassOf<CustomerBehavior>(), false)) {
            const CustomerBehavior* c = o->GetComponent<CustomerBehavior>();
            // A passenger seen for the first time starts as state 0 with no open order, so one
            // already calling is still recorded as a call.
            auto [it, fresh] = seen.last.emplace(c, std::make_pair(0, -1));
            auto& [state, open] = it->second;
            // Only a change of state is an event; without this a passenger calling for many ticks
            // would add an order on each of them.
            if (c->CurrentStateID == state) continue;
            state = c->CurrentStateID;
            if (state == 1) {
                seen.orders.push_back({c->CustomerIndex, t->elapsed});
                open = static_cast<int>(seen.orders.size()) - 1;
            } else if (open >= 0 && state == 2) {
                seen.orders[size_t(open)].taken = t->elapsed;
            } else if (open >= 0 && (state == 3 || state == 4)) {
                seen.orders[size_t(open)].ended = t->elapsed;
                seen.orders[size_t(open)].outcome =
                    state == 3 ? TimelineOrder::Served : TimelineOrder::Expired;
                // Closing the order here keeps later state changes from touching it until the next
                // call opens another.
                open = -1;
            }
        }
        seen.kept.elapsed = t->elapsed;
        seen.kept.satisfaction = t->satisfaction;
        seen.kept.orders = t->orders;
    });
    EXPECT_TRUE(r.error.empty()) << r.error;
    int served = 0;
    for (const auto& o : seen.kept.orders) served += o.outcome == TimelineOrder::Served;
    EXPECT_EQ(served, r.served) << "the timeline's serves are the flight's";
    cab::DataFolder::SetOverride(std::nullopt);
    return seen;
}

// Pairs the two lists by index, so they must hold the orders in the same sequence. A failed ASSERT
// leaves only this function, and the calling test goes on.
void ExpectKeptAsSeen(const Seen& s) {
    const float tick = 1.0f / 60;
    ASSERT_EQ(s.kept.orders.size(), s.orders.size());
    for (size_t i = 0; i < s.orders.size(); ++i) {
        const TimelineOrder& k = s.kept.orders[i];
        const Seen::Order& o = s.orders[i];
        SCOPED_TRACE("order " + std::to_string(i) + " (" + k.item + ")");
        EXPECT_EQ(k.passenger, o.passenger);
        EXPECT_FALSE(k.item.empty());
        // One and a half ticks (0.025 s) allows the watcher to notice a change a tick away from
        // the timeline. The same check on taken and ended also catches a step only one side
        // recorded, as -1 is far from any flight time.
        EXPECT_NEAR(k.called, o.called, 1.5f * tick);
        EXPECT_NEAR(k.taken, o.taken, 1.5f * tick);
        EXPECT_NEAR(k.ended, o.ended, 1.5f * tick);
        EXPECT_EQ(k.outcome, o.outcome);
        if (k.taken >= 0) {
            EXPECT_GE(k.taken, k.called);
        }
        if (k.ended >= 0) {
            // The max covers an order never taken: called at 40 with taken at -1, it must end at
            // 40 or later.
            EXPECT_GE(k.ended, std::max(k.called, k.taken));
        }
    }
    // One sample a second from the start, each the meter at that second.
    EXPECT_EQ(s.kept.satisfaction.size(), static_cast<size_t>(std::floor(s.kept.elapsed + 1e-4f)) + 1);
    // Counts the seconds really compared, so that a loop that matched nothing cannot pass; second
    // 0 is left out and the comparison stops after 200.
    int compared = 0;
    for (const auto& [second, value] : s.meter)
        if (second > 0 && size_t(second) < s.kept.satisfaction.size() && compared < 200) {
            EXPECT_NEAR(s.kept.satisfaction[size_t(second)], value, 0.02f)
                << "the meter at " << second << " s";
            ++compared;
        }
    EXPECT_GT(compared, 10);
}

TEST(FlightTimelineTest, AGoodFlightKeepsEveryOrderFromCallToServeAndTheMeterEachSecond) {
    Seen s = Fly(0, 0.8f, 300);
    ExpectKeptAsSeen(s);
    ASSERT_GE(s.kept.orders.size(), 3u);
    int served = 0;
    for (const auto& o : s.kept.orders) served += o.outcome == TimelineOrder::Served;
    EXPECT_GE(served, 3);
}

TEST(FlightTimelineTest, ASlowFlightKeepsItsExpiredOrders) {
    // Skill 0 is the slow attendant; the orders that run out must match the watcher's as closely
    // as served ones do.
    Seen s = Fly(3, 0.0f, 150);
    ExpectKeptAsSeen(s);
    int expired = 0;
    for (const auto& o : s.kept.orders) expired += o.outcome == TimelineOrder::Expired;
    EXPECT_GT(expired, 0) << "a slow attendant lets some run out";
    ASSERT_GT(s.kept.satisfaction.size(), 10u);
}

}  // namespace
