/*
 * Invokes onClick and returns true only while the button is interactable; a refused click returns
 * false and runs nothing.
 */
#include "platform/Button.h"

namespace cab {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace cab
