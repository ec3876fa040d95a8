#pragma once
// Walks the attendant by the virtual axes "Horizontal" and "Vertical" as the player sees them: "up"
// walks away from the viewer and "right" to the screen's right, whichever way the main camera looks
// (along the aisle that is +z and +x). At `speed` metres per second of game time, kept inside the
// cabin walls [minBounds, maxBounds] on x and z. The object
// also carries a Rigidbody and a collider tagged "Player", so the seat triggers see it.
#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

class AttendantMover : public cab::Component {
public:
    float speed = 2.5f;
    cab::Vector3 minBounds{-1, 0, -10};
    cab::Vector3 maxBounds{1, 0, 10};

    void Start() override;
    void Update() override;

    // The walking direction on the floor (x, z) for the axes, seen from a camera looking along
    // `cameraForward`; a camera looking straight down (no heading) counts as looking along +z.
    static cab::Vector2 ViewRelative(float horizontal, float vertical, cab::Vector3 cameraForward);
    // Moves by one frame of input (`horizontal`, `vertical` in -1..1, world x and z), clamped inside
    // the walls.
    void Step(float horizontal, float vertical, float dt);

    CAB_COMPONENT(AttendantMover, cab::Component) {
        t.Field("speed", &AttendantMover::speed);
        t.Field("minBounds", &AttendantMover::minBounds);
        t.Field("maxBounds", &AttendantMover::maxBounds);
    }
};
