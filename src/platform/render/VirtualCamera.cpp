/*
 * Keeps a list, shared by all rigs, of the cameras that are enabled, and picks the one to follow.
 * Enabling a rig stamps it with the game time and a rising sequence number and lists it; disabling
 * takes it out; Live compares what is left by priority, then by that number.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace cab {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("blendTime", &VirtualCamera::blendTime);
    t.Field("lookAt", &VirtualCamera::lookAt);
}

void VirtualCamera::OnEnable() {
    liveSince_ = Time::time;
    order_ = ++lastOrder_;
    live_.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(live_, [this](const Ref<VirtualCamera>& r) { return !r.Get() || r.Get() == this; });
}

Vector3 VirtualCamera::PosePosition() const {
    return transform().position();
}

Quaternion VirtualCamera::PoseRotation() const {
    if (const Transform* target = lookAt.Get()) {
        const Vector3 dir = target->position() - transform().position();
        // With the target at practically the same point there is no direction to normalize, so the
        // rig falls back to its own rotation.
        if (glm::length(dir) > 1e-6f) return glm::quatLookAtLH(glm::normalize(dir), Vector3{0, 1, 0});
    }
    return transform().rotation();
}

VirtualCamera* VirtualCamera::Live() {
    // Rigs of a world that is gone read as none and are dropped here.
    std::erase_if(live_, [](const Ref<VirtualCamera>& r) { return !r.Get(); });
    VirtualCamera* best = nullptr;
    for (const auto& r : live_) {
        VirtualCamera* c = r.Get();
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->order_ > best->order_))
            best = c;
    }
    return best;
}

}  // namespace cab
