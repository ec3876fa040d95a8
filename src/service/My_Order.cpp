/*
 * Counts a row's time down once a second and writes it after the label's original text, which
 * Start must capture before the first tick overwrites it.
 */
#include "service/My_Order.h"

#include <cmath>

#include "platform/ui/Text.h"
#include "service/TimeManager.h"

void My_Order::Reflect(cab::TypeBuilder<My_Order>& t) {
    t.Field("time", &My_Order::time);
    t.Field("time_txt", &My_Order::time_txt);
    t.Field("temp_txt", &My_Order::temp_txt);
    t.Field("min", &My_Order::min);
    t.Field("sec", &My_Order::sec);
    t.Method("timer_Start", &My_Order::timer_Start);
}

void My_Order::Start() {
    if (cab::Text* label = time_txt.Get()) temp_txt = label->text;
    InvokeRepeating("timer_Start", 0.1f, 1.0f);
}

void My_Order::timer_Start() {
    if (time > 0) {
        time -= 1;
        // From 125, the tick leaves 124, giving min 2 and sec 4.
        min = static_cast<int>(time / 60);
        sec = static_cast<int>(std::fmod(time, 60.0f));
        if (cab::Text* label = time_txt.Get()) label->text = temp_txt + " " + TimeManager::Format(min, sec);
    } else {
        CancelInvoke("timer_Start");  // the label keeps its last text
    }
}
