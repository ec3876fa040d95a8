#pragma once
// A perspective (or orthographic) camera looking along its Transform's forward (+z), x right, y up.
// Screen points are pixels of Screen::width x Screen::height, origin bottom-left, z = distance in
// front of the camera.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

namespace cab {

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;  // cameras draw in increasing depth

    // The first enabled camera (active in the hierarchy) tagged "MainCamera", else the first enabled
    // camera; nullptr when none. In scene order.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;                 // Screen width / height
    Matrix4 worldToCameraMatrix() const;  // view matrix (camera space: +z ahead)
    Matrix4 projectionMatrix() const;     // camera space to clip space, depth -1..1
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // 0..1 across the screen
    // `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    CAB_COMPONENT(Camera, Component) {
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("orthographic", &Camera::orthographic);
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("depth", &Camera::depth);
    }
};

}  // namespace cab
