/*
 * Moves an object along its waypoints, covering speed times the tick's duration. OnEnable resets
 * the walk, Update spends the distance leg by leg, and both leave writing the transform to Place.
 * The path position is kept apart from the transform, so the step's lift does not leak into the
 * next tick.
 */
#include "platform/scene/PathWalker.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace cab {

void PathWalker::Reflect(TypeBuilder<PathWalker>& t) {
    t.Field("waypoints", &PathWalker::waypoints);
    t.Field("speed", &PathWalker::speed);
    t.Field("startDelay", &PathWalker::startDelay);
    t.Field("faceTravel", &PathWalker::faceTravel);
    t.Field("stepHeight", &PathWalker::stepHeight);
    t.Field("stride", &PathWalker::stride);
    t.Field("onArrived", &PathWalker::onArrived);
}

void PathWalker::OnEnable() {
    next_ = 0;
    waited_ = 0;
    walked_ = 0;
    arrived_ = false;
    if (waypoints.empty()) return;
    next_ = 1;
    Place(waypoints[0], waypoints.size() > 1 ? waypoints[1] - waypoints[0] : Vector3{0, 0, 0});
}

void PathWalker::Update() {
    if (arrived_ || waypoints.empty() || !(speed > 0)) return;
    float step = Time::deltaTime;
    if (waited_ < startDelay) {
        waited_ += step;
        if (waited_ < startDelay) return;
        // If a delay of 1 s is passed with `waited_` at 1.15, 0.15 s remain to walk.
        step = waited_ - startDelay;  // the rest of this tick is walked
    }
    float left = step * speed;
    Vector3 at = at_;
    Vector3 heading{0, 0, 0};
    // One tick may pass several points: with 5 m left and legs of 2 m and 10 m, the first leaves 3
    // m and the walk stops 0.3 of the way along the second.
    while (next_ < static_cast<int>(waypoints.size())) {
        const Vector3 target = waypoints[static_cast<size_t>(next_)];
        const Vector3 to = target - at;
        const float d = glm::length(to);
        if (d > 1e-6f) heading = to;
        if (d > left) {
            at += to * (left / d);
            walked_ += left;
            left = 0;
            break;
        }
        at = target;
        walked_ += d;
        left -= d;
        ++next_;
    }
    Place(at, heading);
    if (next_ >= static_cast<int>(waypoints.size())) {
        // Set before the listeners run, so if one restarts the walk, the reset made by OnEnable
        // stands.
        arrived_ = true;
        onArrived.Invoke();
    }
}

void PathWalker::Place(const Vector3& at, const Vector3& heading) {
    at_ = at;
    Transform& t = transform();
    t.localPosition = at;
    // One hump per stride: at 0.6 m the lift peaks after 0.3 m and is back to zero at 0.6 m. At
    // the last point there is none, so the object ends exactly on it.
    if (stepHeight > 0 && stride > 0 && next_ < static_cast<int>(waypoints.size()))
        t.localPosition.y += stepHeight * std::fabs(std::sin(walked_ * 3.14159265f / stride));
    // A purely vertical leg has no direction about +y, so the old rotation stays.
    if (faceTravel && (heading.x != 0 || heading.z != 0))
        t.localRotation = glm::angleAxis(std::atan2(heading.x, heading.z), Vector3{0, 1, 0});
}

}  // namespace cab
