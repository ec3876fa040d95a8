/*
 * Each render pass asks VirtualCamera for the live rig, captures a starting pose when that rig
 * differs from the remembered one, and writes a pose between that start and the rig's current one.
 * The start stays fixed during a blend while the rig may keep moving.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace cab {

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlend", &CameraBrain::defaultBlend);
}

void CameraBrain::OnWillRenderObject() {
    VirtualCamera* live = VirtualCamera::Live();
    if (!live) {
        rig_.Reset();
        return;
    }
    Camera* camera = GetComponent<Camera>();
    if (live != rig_.Get()) {
        // A new shot starts from what was drawn last.
        rig_ = live;
        fromPosition_ = transform().position();
        fromRotation_ = transform().rotation();
        fromFieldOfView_ = camera ? camera->fieldOfView : live->fieldOfView;
    }
    // A negative blendTime selects defaultBlend; a result of zero cuts at once, since k stays 1.
    const float blend = live->blendTime >= 0 ? live->blendTime : defaultBlend;
    float k = 1.0f;
    if (blend > 0) {
        k = std::clamp(static_cast<float>((Time::time - live->liveSince()) / blend), 0.0f, 1.0f);
        // Smoothstep: 0.25 becomes 0.15625, 0.5 stays 0.5.
        k = k * k * (3.0f - 2.0f * k);
    }
    transform().SetPosition(glm::mix(fromPosition_, live->PosePosition(), k));
    transform().SetRotation(glm::slerp(fromRotation_, live->PoseRotation(), k));
    if (camera) camera->fieldOfView = fromFieldOfView_ + (live->fieldOfView - fromFieldOfView_) * k;
}

}  // namespace cab
