#pragma once
// Keeps a world-space display (a passenger's status bubble) readable from afar: beyond
// `nearDistance` from the main camera the object grows with the distance, up to `maxScale` times
// its own scale, so it keeps about the size on screen it has at `nearDistance`. Nearer it keeps
// its own scale. Nearer than `closeDistance` (0: never) it shrinks the same way, down to `minScale`
// times its own scale, so a bubble beside the camera does not cover the screen. A headless run,
// which draws nothing, leaves the scale alone.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Camera;
}

class DistanceScale : public cab::Component {
public:
    float nearDistance = 2.5f;
    float maxScale = 2.0f;
    float closeDistance = 0.0f;
    float minScale = 0.4f;

    void Awake() override;
    // Before each picture, when the camera has made its last move: only the picture needs it.
    void OnWillRenderObject() override;
    // The factor on the object's own scale for a camera `distance` away.
    float FactorAt(float distance) const;

    CAB_COMPONENT(DistanceScale, cab::Component) {
        t.Field("nearDistance", &DistanceScale::nearDistance);
        t.Field("maxScale", &DistanceScale::maxScale);
        t.Field("closeDistance", &DistanceScale::closeDistance);
        t.Field("minScale", &DistanceScale::minScale);
    }

private:
    void Apply();
    cab::Vector3 ownScale_{1, 1, 1};
    cab::Ref<cab::Camera> camera_;  // looked up again only when it is gone
};
