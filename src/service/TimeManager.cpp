#include "service/TimeManager.h"

#include <cmath>
#include <cstdlib>

#include "platform/Debug.h"
#include "platform/Text.h"
#include "platform/Time.h"

void TimeManager::Reflect(cab::TypeBuilder<TimeManager>& t) {
    t.Field("DisplayGameTimetxt", &TimeManager::DisplayGameTimetxt);
    t.Field("timer", &TimeManager::timer);
    t.Field("startTime", &TimeManager::startTime);
    t.Field("min", &TimeManager::min);
    t.Field("sec", &TimeManager::sec);
    t.Field("GamePlayTimer", &TimeManager::GamePlayTimer);
}

namespace {
// "{0:00}": at least two digits, the sign in front of them.
std::string TwoDigits(int n) {
    std::string digits = std::to_string(std::abs(static_cast<long>(n)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}
}  // namespace

std::string TimeManager::Format(int minutes, int seconds) {
    return TwoDigits(minutes) + " : " + TwoDigits(seconds) + " ";
}

void TimeManager::TimerFunc() {
    timer -= cab::Time::deltaTime;
    Redraw();
    if (timer < 0) cab::Debug::Log("Over");
}

void TimeManager::Redraw() {
    // Remainder with the sign of the dividend, both parts truncated toward zero.
    sec = static_cast<int>(std::fmod(timer, 60.0f));
    min = static_cast<int>(timer / 60.0f);
    if (cab::Text* label = DisplayGameTimetxt.Get()) label->text = Format(min, sec);
}
