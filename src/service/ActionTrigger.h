#pragma once
// A trigger volume beside a seat. OrderPlace: the attendant takes the order; OrderReceived: the
// attendant arrives to serve; JustTrigger: invokes Event. A passenger and its triggers are siblings,
// the passenger first.
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"
#include "service/TriggerType.h"

namespace cab {
class AudioSource;
class Collider;
}  // namespace cab

class CustomerBehavior;

class ActionTrigger : public cab::Component {
public:
    int Index = 0;           // state id handed to the passenger by an OrderPlace trigger
    cab::BoundEvent Event;   // JustTrigger: the attendant entered
    cab::BoundEvent OnExit;  // OrderPlace/OrderReceived: any collider left
    TriggerType triggerType = TriggerType::OrderPlace;
    cab::Ref<CustomerBehavior> customerBehavior;
    cab::Ref<cab::AudioSource> thanksSoumd;

    void Start() override;
    void OnTriggerEnter(cab::Collider& other) override;
    // OrderReceived: the galley is on the HUD, so the item may finish while the attendant already
    // stands at the seat; she is offered the serve then, without stepping out and back in.
    void OnTriggerStay(cab::Collider& other) override;
    void OnTriggerExit(cab::Collider& other) override;

    void TriggerTypeCheck(TriggerType t);

    CAB_COMPONENT(ActionTrigger, cab::Component);
};
