#pragma once
// A push button: onClick's scene listeners, then its run-time ones (see UiEvent.h).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cab {

class Button final : public Selectable {
public:
    UiEvent onClick;

    // Presses the button as a player would: only when IsInteractable(); calls onClick and returns
    // true, otherwise returns false and calls nothing.
    bool Click();

    CAB_COMPONENT(Button, Selectable) {
        t.Field("onClick", &Button::onClick);
        t.Method("Click", &Button::Click);
    }
};

}  // namespace cab
