#pragma once
// A once-a-second clock that counts up to, or down from, TotalTime, shows minutes and seconds on
// an optional label and fires TimerExpired once at its end. Lives on its own child of the
// named-timer registry (TimeManager).
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/TypeDesc.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
}

namespace ExtendedGameEngine {

enum class TimerMode { Incremental = 0, Decremental = 1 };
CAB_ENUM(TimerMode, Incremental, Decremental)

class Timer : public cab::Component {
public:
    float TotalTime = 0;
    TimerMode timerMode = TimerMode::Incremental;
    float timer = 0;
    std::string minutes;
    std::string seconds;
    bool isExpired = false;
    cab::Ref<cab::Text> timerClock;
    bool isDebug = false;
    // No listeners reads as "unset".
    cab::BoundEvent TimerExpired;

    void Init();
    void SetTimer(float time);
    // Formats `timer`; the argument is not read.
    void FormatTime(float time);
    void DecrementTime();
    void IncrementTime();
    void ResetTimer();
    void RestartTimer(float time);
    void EnableDebugMode();
    void DisableDebugMode();

    // "00"-style text: at least two digits, rounded to the nearest whole number.
    static std::string TwoDigits(double value);

    CAB_COMPONENT(Timer, cab::Component);

private:
    void Expire(bool managerLines);
};

}  // namespace ExtendedGameEngine
