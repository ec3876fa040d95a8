/*
 * Stores the number as set and applies limits and rounding on reading.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputRecord.h"

namespace cab {

float Slider::value() const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(value_, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;
    InputRecord::NoteOn("slider", gameObject(), {{"v", v}});
    InputRecord::Quiet quiet;
    float before = value();
    value_ = v;
    // Compares readings, so with a maximum of 1, going from 1 to 5 notifies nobody.
    if (value() != before) onValueChanged.Invoke(value());
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // Reversed limits work too: from 10 to 0, value 2 gives 0.8.
    return span == 0 ? 0.0f : (value() - minValue) / span;
}

}  // namespace cab
