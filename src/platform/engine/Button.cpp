#include "platform/ui/Button.h"

#include "platform/engine/World.h"
#include "platform/input/InputRecord.h"

namespace cab {

bool Button::Click() {
    if (!IsInteractable()) return false;
    InputRecord::NoteOn("click", gameObject());
    InputRecord::Quiet quiet;
    // A listener may destroy this very button (a queue slot taking itself back): outside a tick
    // that waits until the press is over.
    if (World* w = World::TryCurrent()) {
        World::DispatchScope scope(*w);
        onClick.Invoke();
    } else {
        onClick.Invoke();
    }
    return true;
}

}  // namespace cab
