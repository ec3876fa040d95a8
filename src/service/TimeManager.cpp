#include "service/TimeManager.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void TimeManager::Reflect(cab::TypeBuilder<TimeManager>& t) {
    t.Field("DisplayGameTimetxt", &TimeManager::DisplayGameTimetxt);
    t.Field("timer", &TimeManager::timer);
    t.Field("startTime", &TimeManager::startTime);
    t.Field("min", &TimeManager::min);
    t.Field("sec", &TimeManager::sec);
    t.Field("GamePlayTimer", &TimeManager::GamePlayTimer);
}

namespace {
// "{0:00}" written at `out`: at least two digits, the sign in front of them. Returns the end.
char* TwoDigits(int n, char* out) {
    long v = std::abs(static_cast<long>(n));
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0) *out++ = '-';
    if (count < 2) *out++ = '0';
    while (count > 0) *out++ = digits[--count];
    return out;
}

// The label text into `buffer` (room for 64), without building a string: clocks redraw every frame.
std::string_view FormatInto(int minutes, int seconds, char* buffer) {
    char* end = TwoDigits(minutes, buffer);
    for (char c : {' ', ':', ' '}) *end++ = c;
    end = TwoDigits(seconds, end);
    *end++ = ' ';
    return {buffer, static_cast<size_t>(end - buffer)};
}
}  // namespace

std::string TimeManager::Format(int minutes, int seconds) {
    char buffer[64];
    return std::string(FormatInto(minutes, seconds, buffer));
}

void TimeManager::TimerFunc() {
    const float before = timer;
    timer -= cab::Time::deltaTime;
    Redraw();
    // Once when the clock runs out, not in every frame it stays out (a flight clock keeps being
    // stepped under the result panel): again only after it was set back to 0 or more, or when it
    // is found below 0 without having been seen there by the last step.
    const bool out = timer < 0;
    if (out && !(outAfterLastStep_ && before < 0)) cab::Debug::Log("Over");
    outAfterLastStep_ = out;
}

void TimeManager::Redraw() {
    // Remainder with the sign of the dividend, both parts truncated toward zero.
    sec = static_cast<int>(std::fmod(timer, 60.0f));
    min = static_cast<int>(timer / 60.0f);
    if (cab::Text* label = DisplayGameTimetxt.Get()) {
        char buffer[64];
        const std::string_view shown = FormatInto(min, sec, buffer);
        if (label->text != shown) label->text.assign(shown);
    }
}
