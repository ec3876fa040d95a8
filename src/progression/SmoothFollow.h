#pragma once
// Follow camera: after all other per-frame work, eases the rig's heading and height towards the
// target's and places it `distance` behind it, looking at it.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class SmoothFollow : public cab::Component {
public:
    cab::Ref<cab::Transform> target;
    float distance = 3.0f;
    float height = 1.1f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float yRotation = 0.0f;

    void SetTarget(cab::Transform* t);
    void Height(float v);
    void Distance(float v);

    void LateUpdate() override;

    CAB_COMPONENT(SmoothFollow, cab::Component);
};
