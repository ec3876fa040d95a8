#pragma once
// A trigger volume of the tutorial flight that marks where to walk. The first time the player
// stands in it, it gives the current step leave to continue (its AutoContinue) and hides its
// parent object (the marker it belongs to).
#include "platform/scene/Component.h"

class TUTTrigger : public cab::Component {
public:
    bool Done = false;

    void OnTriggerStay(cab::Collider& other) override;

    CAB_COMPONENT(TUTTrigger, cab::Component) { t.Field("Done", &TUTTrigger::Done); }
};
