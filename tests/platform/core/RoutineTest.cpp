// Timed routines (coroutines): waits on game and unscaled time, nesting, and stopping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/CallLog.h"
#include "platform/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"

namespace cab {
namespace {

// Stamps each entry with the frame it was made in, so one comparison checks both the order of
// events and the tick: "frame@2" is a note made in the second tick of a world that began at frame
// 0.
void Note(const std::string& what) {
    CallLog::Add(what + "@" + std::to_string(Time::frameCount));
}

// Its routines log right after a wait, so the frame in such an entry is the tick in which the
// routine resumed.
class Crew : public Component {
public:
    bool ready = false;

    Routine Seconds(float s) {
        Note("begin");
        co_await WaitForSeconds(s);
        Note("seconds");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        Note("realtime");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Note("frame");
        }
    }
    Routine Until() {
        // The condition reads `ready` through `this` at each check, so a test can change the flag
        // while the routine waits.
        co_await WaitUntil([this] { return ready; });
        Note("until");
    }
    Routine Child(float s) {
        Note("child begin");
        // With 0 there is no wait: the child runs to its end without suspending, which shows
        // whether the parent goes on in the same tick.
        if (s > 0) co_await WaitForSeconds(s);
        Note("child end");
    }
    Routine Parent() {
        Note("parent begin");
        co_await Child(0.5f);
        Note("parent after slow child");
        co_await Child(0);
        Note("parent after quick child");
        co_await Grand();
        Note("parent end");
    }
    Routine Grand() {
        co_await Child(0.25f);
        Note("grand end");
    }
    // `name` is taken by value so the coroutine frame holds its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Forever(std::string name) {
        for (;;) {
            co_await NextFrame();
            Note(name);
        }
    }
    Routine HideSelf() {
        co_await NextFrame();
        // Switches off its own object while being resumed. The code up to the next wait still
        // runs, so "hid" is logged, but "after hide" must not be.
        gameObject().SetActive(false);
        Note("hid");
        co_await NextFrame();
        Note("after hide");
    }
    Routine DestroySelf() {
        co_await NextFrame();
        Destroy(&gameObject());
        Note("destroying");
        co_await NextFrame();
        Note("after destroy");
    }
    Routine Fails() {
        co_await NextFrame();
        // Thrown after a wait, so it comes out while the world is ticking and not out of
        // StartCoroutine.
        throw std::runtime_error("cart jammed");
    }
    Routine StartsAnother() {
        co_await NextFrame();
        // Starts a routine while the world is resuming others; the new one's first NextFrame must
        // mean the following tick, not the current one.
        StartCoroutine(Frames(1));
        Note("started another");
    }
    CAB_COMPONENT(Crew, Component) {}
};

class RoutineTest : public ::testing::Test {
protected:
    // The call log is shared by all tests, so it is emptied before the crew is made.
    RoutineTest() {
        CallLog::Clear();
        crew = world.CreateObject("Crew")->AddComponent<Crew>();
    }
    World world;
    Crew* crew;
};

// Sixty ticks make one second: 30 run, 300 stand still, then 29 and 1 more complete it at frame 30
// + 300 + 30 = 360. Frames are counted even while scaled time stands still.
TEST_F(RoutineTest, WaitForSecondsRunsOnScaledTimeAndStandsStillAtScaleZero) {
    crew->StartCoroutine(crew->Seconds(1));
    EXPECT_EQ(CallLog::Take(), (Lines{"begin@0"})) << "runs at once up to its first wait";
    world.Tick(30);
    Time::timeScale = 0;
    world.Tick(300);
    EXPECT_TRUE(CallLog::All().empty());
    Time::timeScale = 1;
    world.Tick(29);
    EXPECT_TRUE(CallLog::All().empty());
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"seconds@360"}));
}

TEST_F(RoutineTest, WaitForSecondsRealtimeRunsWhileTimeIsStopped) {
    Time::timeScale = 0;
    crew->StartCoroutine(crew->Realtime(1));
    world.Tick(59);
    EXPECT_TRUE(CallLog::All().empty());
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"realtime@60"}));
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingTick) {
    crew->StartCoroutine(crew->Frames(3));
    world.Tick(5);
    EXPECT_EQ(CallLog::Take(), (Lines{"frame@1", "frame@2", "frame@3"}));
    Time::timeScale = 0;  // frames go on at scale 0; only timed waits stand still
    crew->StartCoroutine(crew->Frames(1));
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"frame@6"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstLaterTickItsConditionHolds) {
    crew->ready = true;
    crew->StartCoroutine(crew->Until());
    EXPECT_TRUE(CallLog::All().empty()) << "not in the tick it was started";
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"until@1"}));

    crew->ready = false;
    crew->StartCoroutine(crew->Until());
    // Ten ticks bring the frame to 11, so the first tick after the flag is set is 12. The two
    // ticks after that add nothing, as the routine has ended.
    world.Tick(10);
    EXPECT_TRUE(CallLog::All().empty());
    crew->ready = true;
    world.Tick(3);
    EXPECT_EQ(CallLog::Take(), (Lines{"until@12"}));
}

// The slow child's 0.5 s ends at frame 30. The quick child and the start of the nested one follow
// in that same tick, and the nested 0.25 s takes 15 ticks more, to frame 45.
TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndThenTheParentGoesOnAtOnce) {
    crew->StartCoroutine(crew->Parent());
    EXPECT_EQ(CallLog::Take(), (Lines{"parent begin@0", "child begin@0"}));
    world.Tick(30);
    EXPECT_EQ(CallLog::Take(), (Lines{"child end@30", "parent after slow child@30", "child begin@30",
                                      "child end@30", "parent after quick child@30", "child begin@30"}));
    world.Tick(15);
    EXPECT_EQ(CallLog::Take(), (Lines{"child end@45", "grand end@45", "parent end@45"}));
    world.Tick();
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u) << "finished frames are freed";
}

TEST_F(RoutineTest, StopCoroutineStopsThatOneOnly) {
    RoutineHandle a = crew->StartCoroutine(crew->Forever("a"));
    crew->StartCoroutine(crew->Forever("b"));
    RoutineHandle p = crew->StartCoroutine(crew->Parent());
    EXPECT_TRUE(a);
    world.Tick();
    crew->StopCoroutine(a);
    crew->StopCoroutine(p);  // stops the child it is waiting on too
    CallLog::Clear();
    // Covers frames 2 to 41, and so frame 30, where the stopped parent's child would have ended.
    world.Tick(40);
    EXPECT_EQ(CallLog::Count("a@2"), 0);
    EXPECT_EQ(CallLog::Count("b@41"), 1);
    EXPECT_EQ(CallLog::Count("child end@30"), 0);
    crew->StopCoroutine(RoutineHandle{});  // nothing
    crew->StopAllCoroutines();
    world.Tick();
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    SceneObject* parent = world.CreateObject("Row");
    crew->transform().SetParent(&parent->transform());
    crew->StartCoroutine(crew->Forever("x"));
    world.Tick(2);
    parent->SetActive(false);  // an ancestor is enough
    parent->SetActive(true);
    // Reaches frame 7, which is why the routine started next first logs at 8, and the one on the
    // other object at 9.
    world.Tick(5);
    EXPECT_EQ(CallLog::Take(), (Lines{"x@1", "x@2"})) << "does not come back with the object";

    crew->SetEnabled(false);  // disabling the component alone does not stop them
    crew->StartCoroutine(crew->Forever("y"));
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"y@8"}));

    Crew* other = world.CreateObject("Other")->AddComponent<Crew>();
    other->StartCoroutine(other->Forever("z"));
    world.Tick();
    world.Destroy(&other->gameObject());
    world.Tick(3);
    EXPECT_EQ(CallLog::TakeWithout({"y@"}), (Lines{"z@9"}));

    LogCapture log;
    parent->SetActive(false);
    // The refusal shows in two ways: the handle returned is empty, and one error is logged.
    EXPECT_FALSE(crew->StartCoroutine(crew->Forever("w"))) << "an inactive object cannot start one";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    world.Tick();
    EXPECT_TRUE(CallLog::All().empty());
}

TEST_F(RoutineTest, RoutineThatDeactivatesOrDestroysItsOwnObjectEndsCleanly) {
    crew->StartCoroutine(crew->HideSelf());
    world.Tick(3);
    EXPECT_EQ(CallLog::Take(), (Lines{"hid@1"}));
    EXPECT_FALSE(crew->gameObject().activeSelf());

    Crew* doomed = world.CreateObject("Doomed")->AddComponent<Crew>();
    // The raw pointer is of no use once the object is gone, so the test asks a Ref, which turns
    // false.
    Ref<Crew> ref(doomed);
    doomed->StartCoroutine(doomed->DestroySelf());
    world.Tick(3);
    EXPECT_EQ(CallLog::Take(), (Lines{"destroying@4"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineIsReportedAndOthersGoOn) {
    LogCapture log;
    crew->StartCoroutine(crew->Fails());
    // Both resume in tick 1, the failing one started first; the routine started there logs in tick
    // 2.
    crew->StartCoroutine(crew->StartsAnother());
    world.Tick(3);
    EXPECT_EQ(log.Find(LogLevel::Error, "cart jammed").size(), 1u);
    EXPECT_EQ(CallLog::Take(), (Lines{"started another@1", "frame@2"}));
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

}  // namespace
}  // namespace cab
