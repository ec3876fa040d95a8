/*
 * Keeps a camera on a sphere around a focus point above the target. OnEnable turns the camera's
 * present position into yaw and pitch, LateUpdate adds input to those angles, and Place turns them
 * back into a position and rotation. The angles are the lasting state, so a position set elsewhere
 * is overwritten at the next update.
 */
#include "platform/render/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace cab {

void OrbitCamera::Reflect(TypeBuilder<OrbitCamera>& t) {
    t.Field("target", &OrbitCamera::target);
    t.Field("distance", &OrbitCamera::distance);
    t.Field("height", &OrbitCamera::height);
    t.Field("yaw", &OrbitCamera::yaw);
    t.Field("pitch", &OrbitCamera::pitch);
    t.Field("yawSpeed", &OrbitCamera::yawSpeed);
    t.Field("pitchSpeed", &OrbitCamera::pitchSpeed);
    t.Field("minPitch", &OrbitCamera::minPitch);
    t.Field("maxPitch", &OrbitCamera::maxPitch);
    t.Field("minBounds", &OrbitCamera::minBounds);
    t.Field("maxBounds", &OrbitCamera::maxBounds);
    t.Field("horizontalAxis", &OrbitCamera::horizontalAxis);
    t.Field("verticalAxis", &OrbitCamera::verticalAxis);
}

Vector3 OrbitCamera::Focus() const {
    // Callers must check the target first; it is dereferenced here without a test.
    const Transform* t = target.Get();
    return t->position() + Vector3{0, height, 0};
}

bool OrbitCamera::Bounded() const {
    // The box needs a positive extent on every axis, so the default of two equal corners means no
    // bounds.
    return minBounds.x < maxBounds.x && minBounds.y < maxBounds.y && minBounds.z < maxBounds.z;
}

void OrbitCamera::OnEnable() {
    if (!target.Get()) return;
    // Start from where the camera is, seen from the focus.
    const Vector3 offset = transform().position() - Focus();
    const float length = glm::length(offset);
    if (length < 1e-4f) return;
    // Inverse of the direction built in Place: an offset of (0, 0, -3) gives yaw 0. Only the
    // angles are taken, and distance keeps its set value.
    yaw = glm::degrees(std::atan2(-offset.x, -offset.z));
    pitch =
        std::clamp(glm::degrees(std::asin(std::clamp(offset.y / length, -1.0f, 1.0f))), minPitch, maxPitch);
}

void OrbitCamera::LateUpdate() {
    if (!target.Get()) return;
    // The player looks around with the game paused too: the camera runs on unscaled time.
    const float dt = Time::unscaledDeltaTime;
    // Wrapping keeps yaw between -360 and 360, so long turning does not wear away float precision.
    yaw = std::fmod(yaw + Input::GetAxis(horizontalAxis) * yawSpeed * dt, 360.0f);
    pitch = std::clamp(pitch - Input::GetAxis(verticalAxis) * pitchSpeed * dt, minPitch, maxPitch);
    Place();
}

void OrbitCamera::Place() {
    const Vector3 focus = Focus();
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const Vector3 dir{-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)};
    float reach = std::max(0.0f, distance);
    if (Bounded()) {
        // Along the ray from the focus, stop at the first face of the box it leaves by.
        for (int axis = 0; axis < 3; ++axis) {
            // A ray nearly parallel to these walls never meets them in reach, and dividing would
            // blow up.
            if (std::fabs(dir[axis]) < 1e-6f) continue;
            const float wall = dir[axis] > 0 ? maxBounds[axis] : minBounds[axis];
            // With focus 1, wall 3 and direction 0.5 the limit is 4. A focus already past the wall
            // gives a negative value, raised to 0.
            reach = std::min(reach, std::max(0.0f, (wall - focus[axis]) / dir[axis]));
        }
    }
    Vector3 position = focus + dir * reach;
    if (Bounded()) position = glm::clamp(position, minBounds, maxBounds);
    transform().SetPosition(position);
    // At the focus itself there is no direction to look in, so the rotation is left as it was.
    if (glm::length(focus - position) > 1e-4f) transform().LookAt(focus);
}

}  // namespace cab
