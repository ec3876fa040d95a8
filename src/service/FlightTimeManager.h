#pragma once
// The flight clock. At the first time-out it may offer 60 s more for a rewarded video; at the final
// time-out the panic bar decides: above 0.5 fails, otherwise the level completes with 1-3 stars.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "service/TimeManager.h"

namespace cab {
class Text;
}

class FlightTimeManager : public cab::Component {
public:
    cab::Ref<cab::Text> FlightTimerSceneItem;
    std::vector<float> flightTimeArray;     // seconds per level, by ConstantClass::LevelNumber
    cab::Ref<cab::SceneObject> VideoPanel;  // first child's first child carries the offer label
    TimeManager timer;
    bool IsFailed = false;  // no (more) extra time: decide at the next time-out frame
    static inline cab::Ref<FlightTimeManager> Instance;
    int rwrd_value = 0;  // 1 once the extra time was granted this flight
    int stars = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Time_Reward();
    void Cancel();
    void StartTimerFunc();
    // Stores the level's stars for a completed flight with panic `panic` (the landing's rule).
    void RateFlight(float panic);
    // Rates a flight that was completed before its clock ran out (by its last objective): the same
    // rule as at the landing, so such a flight keeps the stars its panel shows.
    void RateEarlyCompletion();

    CAB_COMPONENT(FlightTimeManager, cab::Component);

private:
    bool OfferExtraTime();

    bool offerOpen_ = false;  // the extra-time offer is shown and waits for the video or Cancel
    void DecideOutcome();
};
