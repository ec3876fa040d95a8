/*
 * Finds the active cameras of the current world and converts points between world, viewport and
 * screen space. The forward direction goes through the view and projection matrices, while
 * ScreenToWorldPoint works back from the visible half height at the given depth. The space is
 * left-handed with +z ahead, so z in the results is the depth in front of the camera.
 */
#include "platform/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Input.h"
#include "platform/World.h"

namespace cab {

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::TryCurrent();
    if (!w) return out;
    for (SceneObject* o : w->FindAllWithComponent(ClassOf<Camera>(), false))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// The first active camera with the MainCamera tag wins; without one, the first camera found stands
// in, and an empty list gives nullptr.
Camera* Camera::main() {
    auto all = allCameras();
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

float Camera::aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

// Built from position and rotation only, so a scale on the camera's object does not distort the
// view.
Matrix4 Camera::worldToCameraMatrix() const {
    Matrix4 camToWorld =
        glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // Keeps the divide finite for a point in the camera's own plane, where w is 0 in perspective.
    // Points behind the camera have a negative w and come out mirrored, so callers need the sign
    // of z to tell them apart.
    float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

// Takes z as the distance ahead of the camera. On a 200 by 100 screen with an orthographic size of
// 5, x = 150 gives nx = 0.5 and a local x of 0.5 * 5 * 2 = 5. In perspective the half height grows
// with z, so z = 0 yields the camera position for every pixel.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float nx = Screen::width > 0 ? screen.x / static_cast<float>(Screen::width) * 2 - 1 : 0;
    float ny = Screen::height > 0 ? screen.y / static_cast<float>(Screen::height) * 2 - 1 : 0;
    float halfH = orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local(nx * halfH * aspect(), ny * halfH, screen.z);
    return transform().position() + transform().rotation() * local;
}

}  // namespace cab
