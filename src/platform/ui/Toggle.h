#pragma once
// An on/off switch. onValueChanged (run-time listeners) hears every change of isOn made through
// SetIsOn or Click.
#include "platform/core/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace cab {

class Toggle final : public Selectable {
public:
    bool isOn = false;
    ListenerList<bool> onValueChanged;

    void SetIsOn(bool on);
    // Flips isOn as a player would; false when not interactable.
    bool Click();

    CAB_COMPONENT(Toggle, Selectable) {
        t.Field("isOn", &Toggle::isOn);
        t.Method("SetIsOn", &Toggle::SetIsOn);
        t.Method("Click", &Toggle::Click);
    }
};

}  // namespace cab
