#pragma once
// The serve button, the two order counters (called but not taken; taken but not served) and the
// delayed reveal of the movement controls.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {
class Button;
class Text;
}  // namespace cab

class CustomerBehavior;

class UI_Manager_Test : public cab::Component {
public:
    cab::Ref<cab::Button> Serve;
    static inline cab::Ref<UI_Manager_Test> instance;
    int newOrder = 0;
    int PendingOrder = 0;
    cab::Ref<cab::Text> newOrderText;
    cab::Ref<cab::Text> PendingOrderText;
    cab::Ref<cab::SceneObject> MovementControls;
    cab::Ref<cab::SceneObject> SkipBtn;
    cab::Ref<cab::SceneObject> OpenStore;

    void Awake() override;
    void Start() override;
    // Takes the serve button away as soon as its passenger can no longer be served.
    void Update() override;

    void ActiveButton();
    // Shows the serve button bound to `customer` alone (earlier run-time listeners go).
    void OfferServe(CustomerBehavior& customer);
    // Hides the serve button and unbinds it, when it is bound to `customer` (any passenger: null).
    void WithdrawServe(const CustomerBehavior* customer = nullptr);
    // The passenger the serve button is bound to; none when it is not on offer.
    CustomerBehavior* ServeOfferedTo() const;
    void SetNewOrderGenerationNotification(bool Add);
    void SetPendingOrderNotification(bool Add);
    void EnableControls();
    void On_Control();

    CAB_COMPONENT(UI_Manager_Test, cab::Component);

private:
    cab::Ref<CustomerBehavior> offeredTo_;
};
