#include "service/AttendantMover.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void AttendantMover::Update() {
    Step(cab::Input::GetAxis("Horizontal"), cab::Input::GetAxis("Vertical"), cab::Time::deltaTime);
}

void AttendantMover::Step(float horizontal, float vertical, float dt) {
    const float h = std::clamp(horizontal, -1.0f, 1.0f);
    const float v = std::clamp(vertical, -1.0f, 1.0f);
    if ((h == 0 && v == 0) || dt <= 0) return;
    cab::Transform& t = transform();
    cab::Vector3 p = t.position();
    p.x = std::clamp(p.x + h * speed * dt, minBounds.x, maxBounds.x);
    p.z = std::clamp(p.z + v * speed * dt, minBounds.z, maxBounds.z);
    t.SetPosition(p);
    t.LookAt(p + cab::Vector3{h, 0, v});  // face the way she walks
}
