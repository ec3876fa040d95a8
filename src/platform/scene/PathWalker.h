#pragma once
// Walks its object along a line of waypoints at a steady pace on game time: whoever comes on board,
// a trolley down the aisle, anything that goes from A to B by way of C. The walk starts over each
// time the component becomes live (its object shown): it is placed at the first point, waits
// `startDelay` seconds, then moves `speed` metres a second from point to point and, at the last,
// calls `onArrived` once. Points are in the parent's space (the object's localPosition). With
// `faceTravel` the object turns about +y to look along the leg it walks (models face +z).
// A walk with no points, or a speed that is not above 0, stays where it is and never arrives.
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {

class PathWalker final : public Component {
public:
    std::vector<Vector3> waypoints;
    float speed = 1.0f;       // metres a second
    float startDelay = 0.0f;  // seconds of game time before it sets off
    bool faceTravel = true;
    // A little lift at each step (0: none), every `stride` metres walked.
    float stepHeight = 0.0f;
    float stride = 0.6f;
    BoundEvent onArrived;

    void OnEnable() override;
    void Update() override;

    bool arrived() const { return arrived_; }
    // The point it walks towards next (waypoints.size() once there).
    int nextPoint() const { return next_; }

    CAB_COMPONENT(PathWalker, Component);

private:
    void Place(const Vector3& at, const Vector3& heading);

    Vector3 at_{0, 0, 0};  // on the path, without the step's lift
    int next_ = 0;
    float waited_ = 0;
    float walked_ = 0;
    bool arrived_ = false;
};

}  // namespace cab
