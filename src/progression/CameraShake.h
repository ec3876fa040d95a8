#pragma once
// A short shake of the camera while the panic bar rises (an order ran out): the picture only, in
// the pass before each picture; the tick always sees the camera where its own behaviours put it
// (the offset is taken off again at the start of the next tick). None while the player's reduced
// motion is on.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
}

class CameraShake : public cab::Component {
public:
    cab::Ref<cab::Image> panicFill;  // the panic bar: a rise starts a shake
    float amplitude = 0.035f;        // metres at the start of a shake
    float duration = 0.35f;          // seconds after the last rise

    void Update() override;
    void OnWillRenderObject() override;
    void OnDisable() override;

    // The offset `t` seconds into a shake (none once it is over); `seed` varies its direction.
    cab::Vector3 OffsetAt(float t, float seed) const;
    bool Shaking() const { return offset_ != cab::Vector3(0, 0, 0); }

    CAB_COMPONENT(CameraShake, cab::Component);

private:
    void TakeOff();
    cab::Vector3 offset_{0, 0, 0};
    float lastPanic_ = -1;
    double shakeFrom_ = -1;  // unscaled time of the last rise
};
