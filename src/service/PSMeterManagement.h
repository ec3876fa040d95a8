#pragma once
// The satisfaction and panic bars. Serves and expiries move them by Multiplier / TotalObjectiveCount;
// a full panic bar fails the level at the next update.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
}

class PSMeterManagement : public cab::Component {
public:
    cab::Ref<cab::Image> SatisfactionImage;  // fill amount = satisfaction
    cab::Ref<cab::Image> PanicImage;         // fill amount = panic
    float TotalObjectiveCount = 0;           // orders to serve on this level
    static inline cab::Ref<PSMeterManagement> instance;

    void Awake() override;
    void Start() override;

    // +1 for a served order, -0.04 per expiry step.
    void UpdateMeter(float Multiplier);
    // The panic value.
    float CheckMeterStatus();

    float Satisfaction() const;
    float Panic() const;

    CAB_COMPONENT(PSMeterManagement, cab::Component);
};
