#pragma once
// A panel that takes the keyboard while it is the newest one open: arrow keys and Tab move the
// focus only among its controls, and Escape (cancel) invokes its onCancel. Opening a panel makes
// it the newest; closing it hands the keyboard back to the one opened before. See EventSystem.h.
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"

namespace cab {

class NavigationGroup final : public Component {
public:
    Ref<Selectable> firstSelected;  // focused when the panel takes the keyboard; none: its first control
    BoundEvent onCancel;            // Escape: back, close, or the exit question
    // While this is the newest open panel the window's pause key does nothing of its own: the
    // panel takes every key (a panel over the game's pause that asks for a key, say).
    bool holdsKeys = false;

    void OnEnable() override { openedAt_ = ++openings_; }
    // Higher is newer; 0 while closed.
    unsigned long openedAt() const { return isActiveAndEnabled() ? openedAt_ : 0; }

    CAB_COMPONENT(NavigationGroup, Component) {
        t.Field("firstSelected", &NavigationGroup::firstSelected);
        t.Field("onCancel", &NavigationGroup::onCancel);
        t.Field("holdsKeys", &NavigationGroup::holdsKeys);
    }

private:
    static inline unsigned long openings_ = 0;
    unsigned long openedAt_ = 0;
};

}  // namespace cab
