// Delayed and repeating calls by name (Invoke family) and SendMessage, on scaled game time.
#include "platform/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CallLog.h"
#include "platform/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"

namespace cab {
namespace {

// Each call records "<method>@<tick>".
class Caller : public Component {
public:
    void Serve() { Note("Serve"); }
    void Collect() { Note("Collect"); }
    void StopServing() {
        Note("StopServing");
        CancelInvoke("Serve");
    }
    void Chain() {
        Note("Chain");
        Invoke("Serve", 0.5f);
    }
    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count" + std::to_string(n)); }
    void TakesArg(int) {}
    CAB_COMPONENT(Caller, Component) {
        t.Method("Serve", &Caller::Serve);
        t.Method("Collect", &Caller::Collect);
        t.Method("StopServing", &Caller::StopServing);
        t.Method("Chain", &Caller::Chain);
        t.Method("Ping", &Caller::Ping);
        t.Method("Count", &Caller::Count);
        t.Method("TakesArg", &Caller::TakesArg);
    }

private:
    // The suffix is the running tick count, not game time, so it keeps rising while timeScale is
    // 0. The expected numbers are absolute, which means each test has to begin at tick 0.
    void Note(const std::string& what) { CallLog::Add(what + "@" + std::to_string(Time::frameCount)); }
};

class Listener : public Component {
public:
    void Ping() { CallLog::Add("Listener.Ping"); }
    CAB_COMPONENT(Listener, Component) { t.Method("Ping", &Listener::Ping); }
};

// Registers no methods at all, so SendMessage has a component it must pass over without counting
// it as an error.
class Deaf : public Component {
public:
    CAB_COMPONENT(Deaf, Component) {}
};

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        // The log is static and outlives a test, so entries left by an earlier one would show up
        // in the first comparison here.
        CallLog::Clear();
        caller = world.CreateObject("Galley")->AddComponent<Caller>();
    }
    World world;
    // Not deleted here. After world.Destroy(caller) it must not be dereferenced, so the
    // destruction test watches it through a Ref.
    Caller* caller;
};

TEST_F(SchedulerTest, InvokeFiresWhenItsGameTimeHasPassed) {
    caller->Invoke("Serve", 1.0f);
    EXPECT_TRUE(caller->IsInvoking("Serve"));
    world.Tick(59);
    EXPECT_TRUE(CallLog::All().empty()) << "1 s is 60 ticks, not 59";
    world.Tick();
    // Take also empties the log, so each later check sees just the calls made since the previous
    // Take.
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@60"}));
    EXPECT_FALSE(caller->IsInvoking());
    world.Tick(120);
    EXPECT_TRUE(CallLog::All().empty()) << "once";

    // Zero and negative delays run in this tick's delayed-call step; a delay counts from now.
    caller->Invoke("Serve", 0);
    // A negative delay counts as zero, and the two calls then share tick 181 in the order they
    // were scheduled.
    caller->Invoke("Collect", -3);
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@181", "Collect@181"}));
    caller->Invoke("Serve", 0.25f);
    world.Tick(15);
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@196"}));

    // Game time does not drift off the ticks, however long the flight.
    world.Tick(200000 - 196);
    // Compared exactly rather than within a tolerance: a clock that summed rounded steps would
    // miss this value after 200000 ticks, and the delay below could then fire a tick early or
    // late.
    EXPECT_EQ(Time::time, 200000 / 60.0);
    caller->Invoke("Serve", 0.5f);
    world.Tick(29);
    EXPECT_TRUE(CallLog::All().empty());
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@200030"}));
}

TEST_F(SchedulerTest, InvokeRepeatingRunsFirstAfterItsDelayThenEveryPeriod) {
    caller->InvokeRepeating("Serve", 0.5f, 0.25f);
    world.Tick(75);
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@30", "Serve@45", "Serve@60", "Serve@75"}));
    EXPECT_TRUE(caller->IsInvoking("Serve"));

    // A repeating call may cancel itself; one scheduled from a call waits for its own time.
    caller->CancelInvoke();
    // All three calls fall due at tick 76. StopServing was scheduled first and cancels Serve
    // before its turn, so Serve@76 is missing. Chain then schedules a fresh Serve for 76 + 30 =
    // 106. The second StopServing would come at 136, beyond the 40 ticks run here.
    caller->InvokeRepeating("StopServing", 0, 1);
    caller->InvokeRepeating("Serve", 0, 1);
    caller->Invoke("Chain", 0);
    world.Tick(40);
    EXPECT_EQ(CallLog::Take(), (Lines{"StopServing@76", "Chain@76", "Serve@106"}));
    LogCapture log;
    caller->InvokeRepeating("Collect", 0, 0);  // no period: once, with a complaint
    world.Tick(10);
    EXPECT_EQ(CallLog::Take(), (Lines{"Collect@116"}));
    EXPECT_EQ(log.Find(LogLevel::Error, "InvokeRepeating", "Collect").size(), 1u);
}

TEST_F(SchedulerTest, DelayedCallsStandStillAtTimeScaleZeroAndFollowTheScale) {
    caller->Invoke("Serve", 1.0f);
    caller->InvokeRepeating("Collect", 0.5f, 0.5f);
    world.Tick(20);
    Time::timeScale = 0;
    // 600 ticks would be ten seconds at normal scale; here they add nothing to game time, though
    // frameCount still moves from 20 to 620.
    world.Tick(600);
    EXPECT_TRUE(CallLog::All().empty());
    EXPECT_EQ(Time::deltaTime, 0.0f);
    Time::timeScale = 2;
    world.Tick(5);  // 20 + 5*2 = 30 ticks of game time
    EXPECT_EQ(CallLog::Take(), (Lines{"Collect@625"}));
    world.Tick(5);  // 40
    EXPECT_TRUE(CallLog::All().empty());
    world.Tick(10);  // 60
    // Game time reaches 60 ticks at frame 620 + 20 = 640. Serve's only run and Collect's second
    // run are due together, and Serve was scheduled first.
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@640", "Collect@640"}));
}

TEST_F(SchedulerTest, CancelByNameLeavesTheOthers) {
    Caller* other = world.CreateObject("Cart")->AddComponent<Caller>();
    caller->Invoke("Serve", 0.5f);
    caller->InvokeRepeating("Collect", 0.5f, 0.5f);
    other->Invoke("Serve", 0.5f);
    caller->CancelInvoke("Serve");
    caller->CancelInvoke("");  // an empty name cancels nothing
    EXPECT_FALSE(caller->IsInvoking("Serve"));
    EXPECT_TRUE(caller->IsInvoking("Collect"));
    EXPECT_TRUE(caller->IsInvoking());
    EXPECT_TRUE(other->IsInvoking("Serve")) << "another component's call of the same name stays";
    // The empty name matches nothing here either; asking about any pending call takes the overload
    // without an argument.
    EXPECT_FALSE(caller->IsInvoking(""));
    world.Tick(60);
    // Serve@30 comes from the cart's component, since the galley's own Serve was cancelled. Both
    // log the same text, so just one such entry may appear.
    EXPECT_EQ(CallLog::Take(), (Lines{"Collect@30", "Serve@30", "Collect@60"}));
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking());
    world.Tick(60);
    EXPECT_TRUE(CallLog::All().empty());
}

// The name is checked when the call is scheduled, not when it falls due: IsInvoking is already
// false before the first tick. TakesArg is registered but needs a value that Invoke has no way to
// pass.
TEST_F(SchedulerTest, UnknownMethodOrOneWithAnArgumentIsAnErrorAndSchedulesNothing) {
    LogCapture log;
    caller->Invoke("Sevre", 0);
    caller->InvokeRepeating("Nope", 0, 1);
    caller->Invoke("TakesArg", 0);
    EXPECT_FALSE(caller->IsInvoking());
    world.Tick(5);
    EXPECT_TRUE(CallLog::All().empty());
    EXPECT_EQ(log.Find(LogLevel::Error, "Sevre", "Caller", "Galley").size(), 1u);
    EXPECT_EQ(log.Find(LogLevel::Error, "Nope").size(), 1u);
    EXPECT_EQ(log.Find(LogLevel::Error, "TakesArg", "argument").size(), 1u);
}

TEST_F(SchedulerTest, DelayedCallsOutliveDisablingButNotDestruction) {
    caller->InvokeRepeating("Serve", 0.5f, 0.5f);
    caller->SetEnabled(false);
    world.Tick(30);
    // Deactivating the whole object goes further than disabling the component, yet the repeat
    // stays on its 30-tick rhythm through both.
    caller->gameObject().SetActive(false);
    world.Tick(30);
    EXPECT_EQ(CallLog::Take(), (Lines{"Serve@30", "Serve@60"}));

    caller->gameObject().SetActive(true);
    Ref<Caller> ref(caller);
    world.Destroy(caller);
    EXPECT_FALSE(ref);
    world.Tick(60);
    EXPECT_TRUE(CallLog::All().empty());

    // A replacement taking the freed slot does not inherit the calls.
    Caller* fresh = world.CreateObject("Fresh")->AddComponent<Caller>();
    EXPECT_FALSE(fresh->IsInvoking());
    world.Tick(60);
    EXPECT_TRUE(CallLog::All().empty());
}

TEST_F(SchedulerTest, SendMessageReachesEveryComponentThatHasTheMethod) {
    SceneObject& o = caller->gameObject();
    o.AddComponent<Deaf>();
    o.AddComponent<Listener>();
    LogCapture log;
    o.SendMessage("Ping");
    // Components answer in the order they were added. Deaf sits between the two and neither stops
    // the message nor causes an error.
    EXPECT_EQ(CallLog::Take(), (Lines{"Ping@0", "Listener.Ping"}));
    o.SendMessage("Count", 7);
    EXPECT_EQ(CallLog::Take(), (Lines{"Count7@0"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // No component on the object has this method, and that is what turns a skipped component into
    // an error.
    o.SendMessage("Pong");
    EXPECT_EQ(log.Find(LogLevel::Error, "Pong", "Galley").size(), 1u);
    EXPECT_TRUE(CallLog::All().empty());
}

}  // namespace
}  // namespace cab
