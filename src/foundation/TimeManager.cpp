/*
 * Keeps a list of timers, each on a child object of the manager. Awake registers the manager and
 * then creates its main timer; the shorter CreateTimerInstance forms all end in the one that takes
 * a name and a main flag. The test routines form a chain: TestMainTimer attaches TestCallBack to
 * the main timer, and the callback starts TestRestart, which sets that timer going again after a
 * pause.
 */
#include "foundation/TimeManager.h"

#include "foundation/ManagerObject.h"
#include "foundation/XDebug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace ExtendedGameEngine {

void TimeManager::Awake() {
    ManagerObject::SetUp(*this, instance, "TimeManager");
    CreateTimerInstance("MainTimer", true);
}

Timer* TimeManager::CreateTimerInstance() {
    return CreateTimerInstance("Timer");
}

Timer* TimeManager::CreateTimerInstance(const std::string& name) {
    return CreateTimerInstance(name, false);
}

Timer* TimeManager::CreateTimerInstance(const std::string& name, bool setAsMain) {
    cab::SceneObject* object = cab::World::Current().CreateObject(name, &transform());
    Timer* timer = object->AddComponent<Timer>();
    AddTimerInList(timer);
    if (setAsMain) {
        mainTimer = timer;
        // The new timer was just appended, so it trades places with the old main timer:
        // [MainTimer, XYZ, ABC] becomes [ABC, XYZ, MainTimer]. For the first timer both indices
        // are 0 and nothing moves.
        Swap(timersList, GetTimersCount() - 1, 0);
    }
    return timer;
}

int TimeManager::GetTimersCount() {
    return static_cast<int>(timersList.size());
}

void TimeManager::AddTimerInList(Timer* timer) {
    timersList.emplace_back(timer);
}

void TimeManager::TestMainTimer() {
    Timer* main = mainTimer.Get();
    if (!main) return;
    main->TotalTime = 5;
    main->Init();
    main->isDebug = true;
    main->timerMode = TimerMode::Incremental;
    if (main->TimerExpired.empty()) XDebug::LogYellow("CallBackEmpty", "----");
    main->TimerExpired.Add(*this, "TestCallBack");
    CreateTimerInstance("XYZ");
    CreateTimerInstance("ABC", true);
}

void TimeManager::TestCallBack() {
    XDebug::LogGreen("TIMER EXPIRE CALL BACK", "***");
    StartCoroutine(TestRestart());
}

cab::Routine TimeManager::TestRestart() {
    co_await cab::WaitForSeconds(2.0f);
    // Looked up after the wait, because the main timer may have gone or been replaced in those two
    // seconds.
    Timer* main = mainTimer.Get();
    if (!main) co_return;
    main->TotalTime = 10;
    main->SetTimer(10);
    // Init does not clear this flag, and while it is set a tick only logs.
    main->isExpired = false;
    main->Init();
    if (main->TimerExpired.empty()) XDebug::LogYellow("TimerCallBackEmpty", "----");
    main->TimerExpired.Add(*this, "TestCallBack");
}

void TimeManager::Reflect(cab::TypeBuilder<TimeManager>& t) {
    t.Field("mainTimer", &TimeManager::mainTimer);
    t.Field("timersList", &TimeManager::timersList);
    t.Method("GetTimersCount", &TimeManager::GetTimersCount);
    t.Method("AddTimerInList", &TimeManager::AddTimerInList);
    t.Method("TestMainTimer", &TimeManager::TestMainTimer);
    t.Method("TestCallBack", &TimeManager::TestCallBack);
}

}  // namespace ExtendedGameEngine
