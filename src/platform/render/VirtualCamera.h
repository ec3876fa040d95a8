#pragma once
// A camera rig: a pose (this object's position, and its rotation or a look at `lookAt`) and a field
// of view that a CameraBrain moves its camera to. A rig is live while it is active and enabled; of
// several live rigs the highest `priority` wins, then the one that became live last. Switching a
// shot is switching rigs on and off (a cut scene's states do it with their objects).
#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace cab {

class VirtualCamera : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    // Seconds the camera takes to blend into this rig; below 0, its brain's default; 0 cuts.
    float blendTime = -1.0f;
    Ref<Transform> lookAt;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 PosePosition() const;
    Quaternion PoseRotation() const;
    // Game time (Time::time) at which it last became live.
    double liveSince() const { return liveSince_; }

    // The rig a brain follows now, or nullptr when none is live.
    static VirtualCamera* Live();

    CAB_COMPONENT(VirtualCamera, Component);

private:
    double liveSince_ = 0;
    std::uint64_t order_ = 0;
    static inline std::vector<Ref<VirtualCamera>> live_;
    static inline std::uint64_t lastOrder_ = 0;
};

}  // namespace cab
