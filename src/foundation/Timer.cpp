/*
 * Counts up or down in steps of one second, shows the value as minutes and seconds, and raises
 * TimerExpired at the end. Init picks the start value and the tick method from timerMode and
 * schedules the tick. Each tick either moves the value and refreshes the label or, once the bound
 * was reached, calls Expire. Init leaves isExpired as it is, so a timer that has ended is started
 * again through ResetTimer or RestartTimer.
 */
#include "foundation/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/XDebug.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"

namespace ExtendedGameEngine {

namespace {

// The ticks are scheduled and cancelled by these names, so they must match the method names given
// in Reflect.
constexpr const char* kIncrement = "IncrementTime";
constexpr const char* kDecrement = "DecrementTime";
constexpr const char* kTimerBanner = "****TIMER****";

// The platform's default number form: the shortest text that reads back as the same value.
std::string NumberText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// The sign is set aside while padding: 7 gives "07", -5 gives "-05" and 123 stays "123".
std::string Timer::TwoDigits(double value) {
    long long whole = std::llround(value);
    std::string text = std::to_string(whole < 0 ? -whole : whole);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return whole < 0 ? "-" + text : text;
}

void Timer::Init() {
    bool down = timerMode == TimerMode::Decremental;
    SetTimer(down ? TotalTime : 0.0f);
    // A restart while running would otherwise tick twice a second.
    CancelInvoke(kIncrement);
    CancelInvoke(kDecrement);
    InvokeRepeating(down ? kDecrement : kIncrement, 0.0f, 1.0f);
}

void Timer::SetTimer(float time) {
    if (isDebug) cab::Debug::Log("Setting Timer: " + NumberText(time));
    timer = time;
}

// Works from the timer field; the argument is ignored. A value of 125 shows "02:05", and minutes
// run on past 59, so 3725 shows "62:05".
void Timer::FormatTime(float) {
    minutes = TwoDigits(std::floor(timer / 60.0f));
    seconds = TwoDigits(std::fmod(timer, 60.0f));
    std::string shown = minutes + ":" + seconds;
    if (cab::Text* label = timerClock.Get()) label->text = shown;
    if (isDebug) cab::Debug::Log(shown);
}

void Timer::Expire(bool managerLines) {
    if (isDebug && managerLines) XDebug::ManagerLog("Invoking Expired Event", kTimerBanner);
    // Listeners run while isExpired is still false and the tick is still scheduled. The lines
    // below then set the flag and cancel both ticks, so a restart has to come after Expire has
    // finished, as in TimeManager::TestRestart.
    TimerExpired.Invoke();
    isExpired = true;
    CancelInvoke(kIncrement);
    CancelInvoke(kDecrement);
    if (isDebug) {
        if (managerLines)
            XDebug::ManagerLog("TimerExpired", kTimerBanner);
        else
            cab::Debug::Log("TimerExpired");
    }
}

// The end is reached at or past the bound (and the value clamped to it), so a total that is not
// a whole number of seconds still ends instead of counting on for ever.
void Timer::DecrementTime() {
    if (isExpired) {
        cab::Debug::Log("Game Timer is Expired");
        return;
    }
    // Zero is shown for one tick before the end: from 2 the ticks give 1, then 0, and the third
    // expires.
    if (timer > 0)
        timer = std::max(0.0f, timer - 1.0f);
    else
        Expire(false);
    // Tested again because Expire may just have set it; the label then keeps its last text.
    if (!isExpired) FormatTime(timer);
}

void Timer::IncrementTime() {
    if (isExpired) {
        cab::Debug::Log("Game Timer is Expired");
        return;
    }
    // A total of 2.5 gives 1, 2 and 2.5, and the fourth tick expires.
    if (TotalTime > timer)
        timer = std::min(TotalTime, timer + 1.0f);
    else
        Expire(true);
    if (!isExpired) FormatTime(timer);
}

void Timer::ResetTimer() {
    isExpired = false;
    Init();
}

// The given time becomes the new total. Init then sets the value once more: counting down starts
// from that time, counting up starts from 0 with it as the bound.
void Timer::RestartTimer(float time) {
    TotalTime = time;
    SetTimer(time);
    isExpired = false;
    Init();
}

void Timer::EnableDebugMode() {
    isDebug = true;
}
void Timer::DisableDebugMode() {
    isDebug = false;
}

void Timer::Reflect(cab::TypeBuilder<Timer>& t) {
    t.Field("TotalTime", &Timer::TotalTime);
    t.Field("timerMode", &Timer::timerMode);
    t.Field("timer", &Timer::timer);
    t.Field("minutes", &Timer::minutes);
    t.Field("seconds", &Timer::seconds);
    t.Field("isExpired", &Timer::isExpired);
    t.Field("timerClock", &Timer::timerClock);
    t.Field("isDebug", &Timer::isDebug);
    t.Field("TimerExpired", &Timer::TimerExpired);
    t.Method("Init", &Timer::Init);
    t.Method("SetTimer", &Timer::SetTimer);
    t.Method("FormatTime", &Timer::FormatTime);
    t.Method("DecrementTime", &Timer::DecrementTime);
    t.Method("IncrementTime", &Timer::IncrementTime);
    t.Method("ResetTimer", &Timer::ResetTimer);
    t.Method("RestartTimer", &Timer::RestartTimer);
    t.Method("EnableDebugMode", &Timer::EnableDebugMode);
    t.Method("DisableDebugMode", &Timer::DisableDebugMode);
}

}  // namespace ExtendedGameEngine
