#pragma once
// Orbit camera: turns around a target with two input axes (by default the camera touch pad,
// "Horizontal2" / "Vertical2"), keeps `distance` from a point `height` above it and looks at that
// point. When `minBounds` .. `maxBounds` enclose a space (a room's walls and ceiling), the camera is
// pulled in towards the point rather than leaving it. Enabling it keeps the view it finds, so a
// switch from another camera behaviour does not jump.
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace cab {

class OrbitCamera : public Component {
public:
    Ref<Transform> target;
    float distance = 3.0f;
    float height = 1.0f;
    float yaw = 0.0f;          // degrees about +y: 0 puts the camera on the target's -z side
    float pitch = 20.0f;       // degrees above the horizon
    float yawSpeed = 120.0f;   // degrees a second at a full axis
    float pitchSpeed = 60.0f;  // degrees a second at a full axis
    float minPitch = -10.0f;
    float maxPitch = 70.0f;
    Vector3 minBounds{0, 0, 0};
    Vector3 maxBounds{0, 0, 0};
    std::string horizontalAxis = "Horizontal2";
    std::string verticalAxis = "Vertical2";

    void OnEnable() override;
    void LateUpdate() override;

    CAB_COMPONENT(OrbitCamera, Component);

private:
    Vector3 Focus() const;
    bool Bounded() const;
    void Place();
};

}  // namespace cab
