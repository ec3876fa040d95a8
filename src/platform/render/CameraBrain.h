#pragma once
// On a camera: moves the camera to the live VirtualCamera. When the live rig changes, the camera
// blends from where it was to the new rig's pose and field of view over the rig's blend time (eased
// in and out, on game time, so a paused game holds the blend). With no live rig it leaves the camera
// alone: the camera holds its last shot, or its own behaviours drive it.
//
// Purely visual: it runs in the pass before each picture, so headless runs never pay for it.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"

namespace cab {

class CameraBrain : public Component {
public:
    float defaultBlend = 1.0f;

    void OnWillRenderObject() override;
    // The rig the camera is on or blending to, or nullptr.
    VirtualCamera* ActiveRig() const { return rig_.Get(); }

    CAB_COMPONENT(CameraBrain, Component);

private:
    Ref<VirtualCamera> rig_;
    Vector3 fromPosition_{0, 0, 0};
    Quaternion fromRotation_{1, 0, 0, 0};
    float fromFieldOfView_ = 60.0f;
};

}  // namespace cab
