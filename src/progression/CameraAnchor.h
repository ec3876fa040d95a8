#pragma once
// A point that follows `target` at a fixed offset in world axes and never turns with it: the
// follow camera's target. The attendant turns to face the way she walks (towards a seat, back to
// the galley); a target that turned with her would swing the camera sideways into the cabin wall.
// Following this point the camera stays behind her, looking along the aisle.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class CameraAnchor : public cab::Component {
public:
    cab::Ref<cab::Transform> target;
    cab::Vector3 offset{0, 0, 0};

    void Start() override;
    // Runs after the target has moved in its own Update when the anchor comes later in the scene.
    void Update() override;
    // Moves to the target's position plus `offset`, facing +z; nothing without a target.
    void Follow();

    CAB_COMPONENT(CameraAnchor, cab::Component) {
        t.Field("target", &CameraAnchor::target);
        t.Field("offset", &CameraAnchor::offset);
        t.Method("Follow", &CameraAnchor::Follow);
    }
};
