#pragma once
// A flight-type card of the mode selection: shows or hides its unlock-offer button from the
// unlocked level and, for the last card, the stars of the first five levels.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
}

class Flight_Type : public cab::Component {
public:
    cab::Ref<cab::SceneObject> Btn;
    int value = 0;
    static inline cab::Ref<Flight_Type> Instance;
    int stars = 0;

    // All three stars on each of the first five levels.
    static constexpr int kStarsForLastCard = 15;
    static constexpr int kShortHopsValue = 4;  // the card of flights 1 to 5

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Starter();
    void Count_Stars();

    CAB_COMPONENT(Flight_Type, cab::Component);
};
