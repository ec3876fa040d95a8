#pragma once
// Calls what the scene data binds once, before the object's first frame: a scene's opening step
// (a fade-in, a first panel) without a component of its own.
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {

class StartEvent final : public Component {
public:
    BoundEvent onStart;

    void Start() override { onStart.Invoke(); }

    CAB_COMPONENT(StartEvent, Component) { t.Field("onStart", &StartEvent::onStart); }
};

}  // namespace cab
