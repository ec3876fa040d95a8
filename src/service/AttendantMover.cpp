/*
 * Moves the attendant once per frame: Update reads the axes, turns them into a floor direction by
 * the main camera's heading, and hands them to Step. Without a main camera the axes are used
 * directly as world x and z. Step works on the transform's position itself and keeps it within the
 * bounds.
 */
#include "service/AttendantMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void AttendantMover::Start() {
    // Without these the seat triggers never see her; say so rather than fail silently.
    const std::string& name = gameObject().name;
    if (!gameObject().CompareTag("Player"))
        cab::Debug::LogWarning("AttendantMover on " + name + ": the object's tag is not \"Player\"");
    if (!GetComponent<cab::Rigidbody>())
        cab::Debug::LogWarning("AttendantMover on " + name + ": no Rigidbody, so no trigger sees her");
    if (!GetComponent<cab::Collider>()) cab::Debug::LogWarning("AttendantMover on " + name + ": no collider");
    if (minBounds.x > maxBounds.x || minBounds.z > maxBounds.z)
        cab::Debug::LogError("AttendantMover on " + name + ": minBounds lies beyond maxBounds");
}

cab::Vector2 AttendantMover::ViewRelative(float horizontal, float vertical, cab::Vector3 cameraForward) {
    cab::Vector2 ahead(cameraForward.x, cameraForward.z);
    const float length = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
    // A heading this short is too close to vertical to give a steady direction, so +z stands in;
    // otherwise it is scaled to length 1, and the camera's tilt does not slow the walk.
    ahead = length > 0.1f ? ahead / length : cab::Vector2(0, 1);
    // The heading turned a quarter clockwise seen from above: a camera looking along +x gives (0,
    // -1), so "right" walks towards -z.
    const cab::Vector2 right(ahead.y, -ahead.x);
    return right * horizontal + ahead * vertical;
}

void AttendantMover::Update() {
    static const cab::Input::Axis horizontal = cab::Input::AxisNamed("Horizontal");
    static const cab::Input::Axis vertical = cab::Input::AxisNamed("Vertical");
    const float h = cab::Input::GetAxis(horizontal), v = cab::Input::GetAxis(vertical);
    cab::Camera* camera = cab::Camera::main();
    const cab::Vector2 move = camera ? ViewRelative(h, v, camera->transform().forward()) : cab::Vector2(h, v);
    Step(move.x, move.y, cab::Time::deltaTime);
}

void AttendantMover::Step(float horizontal, float vertical, float dt) {
    // Needed after the turn to the view: under a camera at 45 degrees, both axes at 1 add up to
    // about (1.41, 0), which is cut to (1, 0).
    const float h = std::clamp(horizontal, -1.0f, 1.0f);
    const float v = std::clamp(vertical, -1.0f, 1.0f);
    // Without input she keeps her last facing, and LookAt is not given her own position as its
    // target.
    if ((h == 0 && v == 0) || dt <= 0) return;
    cab::Transform& t = transform();
    cab::Vector3 p = t.position();
    // Ordered first: std::clamp with its bounds the wrong way round is undefined.
    auto inside = [](float value, float a, float b) {
        return std::clamp(value, std::min(a, b), std::max(a, b));
    };
    p.x = inside(p.x + h * speed * dt, minBounds.x, maxBounds.x);
    p.z = inside(p.z + v * speed * dt, minBounds.z, maxBounds.z);
    t.SetPosition(p);
    // Uses the input and not the distance covered, so she still turns when a wall holds her in
    // place.
    t.LookAt(p + cab::Vector3{h, 0, v});  // face the way she walks
}
