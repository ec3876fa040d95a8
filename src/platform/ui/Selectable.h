#pragma once
// What every control a player presses shares: the interactable flag, and the rule for whether a
// press reaches it now.
#include "platform/scene/Component.h"

namespace cab {

class Selectable : public Component {
public:
    bool interactable = true;
    // Whether the keyboard's focus may land on it (EventSystem); an indicator that is only lit
    // up, never pressed, says false.
    bool navigable = true;

    // Interactable, enabled, and its object active in the hierarchy.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    CAB_COMPONENT(Selectable, Component) {
        t.Field("interactable", &Selectable::interactable);
        t.Field("navigable", &Selectable::navigable);
    }
};

}  // namespace cab
