/*
 * Keeps a rig behind and above a target, looking at it. Each LateUpdate eases the rig's heading
 * and height towards the wanted ones, then places it at the set distance on that heading. No
 * heading is stored between frames: it is read back from the way LookAt left the rig.
 */
#include "progression/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace {

// Heading about the vertical axis, in degrees, read from the forward vector: Euler angles
// decomposed in x-y-z order cannot report headings beyond +-90 degrees.
float Heading(const cab::Transform& t) {
    cab::Vector3 f = t.forward();
    // A forward of (1, 0, 0) gives 90 degrees and (0, 0, -1) gives 180.
    return glm::degrees(std::atan2(f.x, f.z));
}

// Moves `from` towards `to` by the fraction `t`, along the shorter way round.
float LerpAngle(float from, float to, float t) {
    // fmod leaves less than a full turn either way, so one correction is enough. From 350 to 10
    // the difference is -340, which becomes +20: the turn goes through 360, not back through 180.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}

}  // namespace

void SmoothFollow::SetTarget(cab::Transform* t) {
    target = t;
}
void SmoothFollow::Height(float v) {
    height = v;
}
void SmoothFollow::Distance(float v) {
    distance = v;
}

void SmoothFollow::LateUpdate() {
    cab::Transform* followed = target.Get();
    if (!followed) return;
    cab::Transform& rig = transform();
    float dt = cab::Time::deltaTime;

    float wantedAngle = Heading(*followed) + yRotation;
    cab::Vector3 targetPosition = followed->position();
    float wantedHeight = targetPosition.y + height;

    // The clamp stops a long frame from overshooting: a damping of 3 over 0.5 s would give 1.5 and
    // is held at 1.
    float angle = LerpAngle(Heading(rig), wantedAngle, std::clamp(rotationDamping * dt, 0.0f, 1.0f));
    float ownHeight = rig.position().y;
    float newHeight = ownHeight + (wantedHeight - ownHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    float radians = glm::radians(angle);
    cab::Vector3 behind(std::sin(radians), 0.0f, std::cos(radians));
    // The horizontal distance is not eased, so the rig keeps up with a fast target; only heading
    // and height lag.
    cab::Vector3 position = targetPosition - behind * distance;
    position.y = newHeight;
    rig.SetPosition(position);
    // Must follow SetPosition, since the direction to the target depends on the new place.
    rig.LookAt(targetPosition);
}

void SmoothFollow::Reflect(cab::TypeBuilder<SmoothFollow>& t) {
    t.Field("target", &SmoothFollow::target);
    t.Field("distance", &SmoothFollow::distance);
    t.Field("height", &SmoothFollow::height);
    t.Field("heightDamping", &SmoothFollow::heightDamping);
    t.Field("rotationDamping", &SmoothFollow::rotationDamping);
    t.Field("yRotation", &SmoothFollow::yRotation);
    t.Method("SetTarget", &SmoothFollow::SetTarget);
    t.Method("Height", &SmoothFollow::Height);
    t.Method("Distance", &SmoothFollow::Distance);
}
