#pragma once
// A countdown clock: time left in seconds and a label drawn as "mm : ss ". Each passenger owns one
// as its order clock and the flight timer owns one as the flight clock; the owner steps it. Not the
// named-timer registry ExtendedGameEngine::TimeManager, which is a scene component.
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"

namespace cab {
class Text;
}

class TimeManager {
public:
    cab::Ref<cab::Text> DisplayGameTimetxt;  // may be switched by the owner at any time
    float timer = 0;                         // goes below 0 when the clock runs out
    float startTime = 0;
    int min = 0;
    int sec = 0;
    bool GamePlayTimer = false;  // running (the flight clock's flag)
    // A static `instance` is part of the original record but nothing reads it, and a record
    // cannot be the target of a Ref; it is left out.

    // One frame: subtract the frame's game time, redraw the label, log "Over" when it runs out.
    void TimerFunc();
    // Draws the time left now, without stepping (a clock just started or moved to another label).
    void Redraw();
    void ResetTimer() { timer = 0; }

    // "{0:00} : {1:00} " with min = timer / 60 and sec = timer % 60, both truncated toward zero.
    static std::string Format(int minutes, int seconds);

    // The global record and the named-timer component share a class name; the registry keeps
    // types by name, so this one is registered under its qualified form.
    using ReflectBase = void;
    static constexpr std::string_view StaticTypeName() { return "::TimeManager"; }
    static void Reflect(cab::TypeBuilder<TimeManager>& t);

private:
    bool outAfterLastStep_ = false;  // the last step left the clock below 0 ("Over" was logged)
};
