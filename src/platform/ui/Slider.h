#pragma once
// A value between minValue and maxValue (whole numbers when asked). onValueChanged (run-time
// listeners) hears every change made through SetValue.
#include "platform/core/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace cab {

class Slider final : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    ListenerList<float> onValueChanged;

    // The value set, clamped into the range (and rounded with wholeNumbers) when read, so a scene
    // that sets "value" before "maxValue" keeps what it meant.
    float value() const;
    void SetValue(float v);
    float normalizedValue() const;

    CAB_COMPONENT(Slider, Selectable) {
        t.Field("minValue", &Slider::minValue);
        t.Field("maxValue", &Slider::maxValue);
        t.Field("wholeNumbers", &Slider::wholeNumbers);
        t.Property("value", &Slider::value, &Slider::SetValue);
        t.Method("SetValue", &Slider::SetValue);
    }

private:
    float value_ = 0;
};

}  // namespace cab
