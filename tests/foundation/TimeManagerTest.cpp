// The named-timer registry and its timers, second by second on game time.
#include "foundation/TimeManager.h"

#include <gtest/gtest.h>

#include "foundation/FoundationTypes.h"
#include "platform/LogCapture.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace {

using ExtendedGameEngine::TimeManager;
using ExtendedGameEngine::Timer;
using ExtendedGameEngine::TimerMode;

// Counts expiries, as a listener bound in the scene data would.
struct ExpiryCounter : cab::Component {
    int count = 0;
    void Expired() { ++count; }
    // Registering the method by name is what lets a timer's expiry event bind to it with the text
    // "Expired".
    CAB_COMPONENT(ExpiryCounter, cab::Component) { t.Method("Expired", &ExpiryCounter::Expired); }
};

// Every test starts with one registry, which already owns its main timer, and one listener that
// counts expiries.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cab::RegisterEngineTypes();
        RegisterFoundationTypes();
        cab::Register<ExpiryCounter>();
        TimeManager::instance.Reset();
        cab::SceneObject* o = world.CreateObject("Timers");
        // The tag is set before the component is added, because the manager set-up checks it when
        // it runs.
        o->tag = "Manager";
        registry = o->AddComponent<TimeManager>();
        counter = world.CreateObject("Listener")->AddComponent<ExpiryCounter>();
    }
    void TearDown() override { TimeManager::instance.Reset(); }

    // Prepares a timer with a label and the expiry counter attached. It does not run until the
    // caller calls Init.
    Timer* Labelled(TimerMode mode, float total) {
        Timer* t = registry->CreateTimerInstance("T");
        t->timerMode = mode;
        t->TotalTime = total;
        t->timerClock = world.CreateObject("Clock")->AddComponent<cab::Text>();
        t->TimerExpired.Add(*counter, "Expired");
        return t;
    }
    // The label after each of `seconds` whole seconds (the first tick comes with the next frame).
    std::vector<std::string> Labels(Timer* t, int seconds) {
        std::vector<std::string> out;
        // A single frame is enough for the first timer tick. Each later one needs 60 frames, so
        // five labels take 1 + 4 * 60 = 241 frames.
        world.Tick();
        out.push_back(t->timerClock->text);
        for (int i = 1; i < seconds; ++i) {
            world.Tick(60);
            out.push_back(t->timerClock->text);
        }
        return out;
    }

    cab::World world;
    TimeManager* registry = nullptr;
    ExpiryCounter* counter = nullptr;
};

TEST_F(TimeManagerTest, RegistryIsAManagerObjectWithAMainTimerChild) {
    EXPECT_EQ(TimeManager::instance.Get(), registry);
    EXPECT_EQ(registry->gameObject().name, "[MANAGER]TimeManager");
    EXPECT_TRUE(registry->gameObject().IsPersistent());
    // The main timer made during set-up is in the list too, so later counts start from 1.
    ASSERT_EQ(registry->GetTimersCount(), 1);
    Timer* main = registry->mainTimer.Get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name, "MainTimer");
    EXPECT_EQ(main->transform().parent(), &registry->transform());
    EXPECT_EQ(main->timerMode, TimerMode::Incremental);
    EXPECT_EQ(main->TotalTime, 0);
}

TEST_F(TimeManagerTest, ANewMainTimerMovesToTheFrontAndTheFormerOneToTheEnd) {
    Timer* first = registry->mainTimer.Get();
    Timer* xyz = registry->CreateTimerInstance("XYZ");
    Timer* plain = registry->CreateTimerInstance();
    Timer* abc = registry->CreateTimerInstance("ABC", true);
    EXPECT_EQ(plain->gameObject().name, "Timer");
    EXPECT_EQ(registry->GetTimersCount(), 4);
    EXPECT_EQ(registry->mainTimer.Get(), abc);
    std::vector<Timer*> order;
    for (auto& t : registry->timersList) order.push_back(t.Get());
    // Before the exchange the list is first, xyz, plain, abc. Swapping its two ends gives this
    // order and leaves the middle alone.
    EXPECT_EQ(order, (std::vector<Timer*>{abc, xyz, plain, first}));

    cab::LogCapture log;
    // Index 9 is outside the list of four, so the call must log one error and move nothing.
    TimeManager::Swap(registry->timersList, 0, 9);
    EXPECT_EQ(registry->timersList[0].Get(), abc) << "an index outside the list changes nothing";
    EXPECT_EQ(log.Count(cab::LogLevel::Error), 1u);
}

TEST_F(TimeManagerTest, FiveSecondTimelineInBothDirections) {
    struct Case {
        TimerMode mode;
        std::vector<std::string> labels;  // 0..4 s after Init; the tick at 5 s expires
    };
    // The first tick already counts, so a total of 5 shows 00:01 going up and 00:04 going down.
    // The fifth tick shows the final value, and only the sixth, at 5 s, expires the timer.
    for (const Case& c : {Case{TimerMode::Incremental, {"00:01", "00:02", "00:03", "00:04", "00:05"}},
                          Case{TimerMode::Decremental, {"00:04", "00:03", "00:02", "00:01", "00:00"}}}) {
        // Both cases share one counter, so it starts again from 0 for each.
        counter->count = 0;
        Timer* t = Labelled(c.mode, 5);
        t->Init();
        EXPECT_EQ(Labels(t, 5), c.labels);
        EXPECT_FALSE(t->isExpired);
        world.Tick(60);
        EXPECT_TRUE(t->isExpired);
        EXPECT_EQ(t->timerClock->text, c.labels.back()) << "the label stays";
        EXPECT_EQ(counter->count, 1);
        // Five more seconds, in which a schedule still running would raise the count again.
        world.Tick(300);
        EXPECT_EQ(counter->count, 1) << "expires once; the schedule is cancelled";
        EXPECT_FALSE(t->IsInvoking());
    }
}

TEST_F(TimeManagerTest, ZeroTotalExpiresOnTheFirstTickWithoutWritingTheLabel) {
    for (TimerMode mode : {TimerMode::Decremental, TimerMode::Incremental}) {
        counter->count = 0;
        Timer* t = Labelled(mode, 0);
        // A marker text, so that a label written even once would be noticed.
        t->timerClock->text = "untouched";
        t->Init();
        world.Tick();
        EXPECT_TRUE(t->isExpired);
        EXPECT_EQ(counter->count, 1);
        EXPECT_EQ(t->timerClock->text, "untouched");
    }
}

TEST_F(TimeManagerTest, MinutesGoPastFiftyNine) {
    // The first tick leaves 3725 s, which is 62 * 60 + 5. Minutes are not carried into hours, and
    // the seconds are padded to two digits.
    Timer* t = Labelled(TimerMode::Decremental, 3726);
    t->Init();
    world.Tick();
    EXPECT_EQ(t->timerClock->text, "62:05");
    EXPECT_EQ(t->minutes, "62");
    EXPECT_EQ(t->seconds, "05");
}

TEST_F(TimeManagerTest, RestartRunsAnExpiredTimerAgainAndARunningOneDoesNotTickTwice) {
    Timer* t = Labelled(TimerMode::Incremental, 1);
    t->Init();
    // Frame 1 counts to 1 and frame 61 expires the timer, so 121 frames are more than enough.
    world.Tick(121);
    ASSERT_TRUE(t->isExpired);
    t->RestartTimer(10);
    EXPECT_EQ(t->TotalTime, 10);
    EXPECT_EQ(t->timer, 0) << "counting up starts from 0";
    world.Tick();
    EXPECT_EQ(t->timerClock->text, "00:01");
    // Resetting a running timer must replace its schedule. If the old one stayed, both would count
    // and the value below would be more than 2.
    t->ResetTimer();  // while running
    world.Tick();
    world.Tick(60);
    EXPECT_EQ(t->timer, 2) << "one tick a second, not two";
    // Eight of these nine seconds take the timer from 2 to 10, and the ninth expires it without
    // counting further.
    world.Tick(60 * 9);
    EXPECT_TRUE(t->isExpired);
    EXPECT_EQ(t->timer, 10);
}

TEST_F(TimeManagerTest, FractionalTotalStillEnds) {
    Timer* t = Labelled(TimerMode::Decremental, 1.5f);
    t->Init();
    // Counting down goes 1.5, 0.5, 0 and then expires: the last step stops at 0 instead of
    // reaching -0.5.
    world.Tick(60 * 4);
    EXPECT_TRUE(t->isExpired);
    EXPECT_EQ(t->timer, 0);
    Timer* up = Labelled(TimerMode::Incremental, 1.5f);
    up->Init();
    world.Tick(60 * 4);
    EXPECT_TRUE(up->isExpired);
    // Counting up goes 1 and then 1.5, so the last step is cut to the total and does not reach 2.
    EXPECT_EQ(up->timer, 1.5f);
}

TEST_F(TimeManagerTest, TickOfAnExpiredTimerOnlyLogs) {
    Timer* t = Labelled(TimerMode::Decremental, 0);
    t->Init();
    world.Tick();
    // Capturing starts after the expiry, so the two lines found come from the two direct calls
    // below.
    cab::LogCapture log;
    t->DecrementTime();
    t->IncrementTime();
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Game Timer is Expired").size(), 2u);
    // Still 1: ticking an expired timer does not call its listeners again.
    EXPECT_EQ(counter->count, 1);
}

TEST_F(TimeManagerTest, DebugLinesOfTheCountingUpTickArePurpleManagerLines) {
    // With a total of 0 the first tick expires the timer, so one frame yields all the lines
    // checked here.
    Timer* t = Labelled(TimerMode::Incremental, 0);
    t->EnableDebugMode();
    cab::LogCapture log;
    t->Init();
    world.Tick();
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Setting Timer: 0").size(), 1u);
    EXPECT_EQ(log.Find(cab::LogLevel::Info,
                       "<color=purple>****TIMER****Invoking Expired Event****TIMER****</color>")
                  .size(),
              1u);
    EXPECT_EQ(
        log.Find(cab::LogLevel::Info, "<color=purple>****TIMER****TimerExpired****TIMER****</color>").size(),
        1u);
}

TEST_F(TimeManagerTest, DemonstrationRestartsTheMainTimerAfterItExpires) {
    cab::LogCapture log;
    registry->TestMainTimer();
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "<color=yellow>----CallBackEmpty----</color>").size(), 1u);
    EXPECT_EQ(registry->mainTimer->gameObject().name, "ABC");
    // The demonstration adds two timers to the original one. Its new main timer takes the front,
    // so the former one is found at index 2.
    EXPECT_EQ(registry->GetTimersCount(), 3);
    Timer* demo = registry->timersList[2].Get();  // the former main timer
    EXPECT_EQ(demo->gameObject().name, "MainTimer");
    // One frame for the first timer tick and then six whole seconds, which is long enough for the
    // former main timer to expire.
    world.Tick(60 * 6 + 1);
    EXPECT_TRUE(demo->isExpired);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "TIMER EXPIRE CALL BACK").size(), 1u);
    // Two seconds later the current main timer ("ABC") is restarted with 10 s.
    world.Tick(121);
    Timer* abc = registry->mainTimer.Get();
    // Read through mainTimer, which shows that the restart went to the current main timer and not
    // to the one that expired.
    EXPECT_EQ(abc->TotalTime, 10);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "TimerCallBackEmpty").size(), 1u);
}

TEST_F(TimeManagerTest, SecondRegistryDestroysItself) {
    cab::SceneObject* o = world.CreateObject("MoreTimers");
    o->tag = "Manager";
    // The reference is taken before the component is added, so the object's removal can be seen
    // without touching a dangling pointer.
    cab::Ref<cab::SceneObject> second(o);
    o->AddComponent<TimeManager>();
    world.Tick();
    EXPECT_FALSE(second);
    EXPECT_EQ(TimeManager::instance.Get(), registry);
}

}  // namespace
