#pragma once
// A bubble that pops when it appears: each time its object is shown its scale overshoots and
// settles over `duration` seconds (a damped bounce of `amount`). Only the picture moves (the pass
// before each picture), and not at all while the player's reduced motion is on.
#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

class PopBounce : public cab::Component {
public:
    float amount = 0.25f;    // the first overshoot, as a share of the scale
    float duration = 0.45f;  // seconds until it stands still

    void Awake() override;
    void OnEnable() override;
    void OnWillRenderObject() override;

    // The factor on the object's own scale `t` seconds after it appeared.
    float FactorAt(float t) const;

    CAB_COMPONENT(PopBounce, cab::Component);

private:
    cab::Vector3 ownScale_{1, 1, 1};
    double shownAt_ = -1;  // unscaled time it was last shown
};
