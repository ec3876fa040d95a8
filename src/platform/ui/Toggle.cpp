/*
 * Changes the switch's state and notifies listeners only on real changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/input/InputRecord.h"

namespace cab {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored first, so listeners read the new state.
    isOn = on;
    onValueChanged.Invoke(isOn);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    InputRecord::NoteOn("toggle", gameObject());
    InputRecord::Quiet quiet;
    SetIsOn(!isOn);
    return true;
}

}  // namespace cab
