/*
 * Runs the serve button, two order counters and the delayed appearance of the movement controls.
 * OfferServe binds the button to one passenger and remembers that passenger in offeredTo_;
 * WithdrawServe undoes both, and Update calls it once the passenger can no longer be served. The
 * binding and offeredTo_ must change together, since ServeOfferedTo and Update trust offeredTo_ to
 * name the passenger a click would serve.
 */
#include "service/UI_Manager_Test.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "service/CustomerBehavior.h"

void UI_Manager_Test::Reflect(cab::TypeBuilder<UI_Manager_Test>& t) {
    t.Field("Serve", &UI_Manager_Test::Serve);
    t.Field("newOrder", &UI_Manager_Test::newOrder);
    t.Field("PendingOrder", &UI_Manager_Test::PendingOrder);
    t.Field("newOrderText", &UI_Manager_Test::newOrderText);
    t.Field("PendingOrderText", &UI_Manager_Test::PendingOrderText);
    t.Field("MovementControls", &UI_Manager_Test::MovementControls);
    t.Field("SkipBtn", &UI_Manager_Test::SkipBtn);
    t.Field("OpenStore", &UI_Manager_Test::OpenStore);
    t.Method("ActiveButton", &UI_Manager_Test::ActiveButton);
    t.Method("SetNewOrderGenerationNotification", &UI_Manager_Test::SetNewOrderGenerationNotification);
    t.Method("SetPendingOrderNotification", &UI_Manager_Test::SetPendingOrderNotification);
    t.Method("EnableControls", &UI_Manager_Test::EnableControls);
    t.Method("On_Control", &UI_Manager_Test::On_Control);
}

namespace {
constexpr float kControlsRevealDelay = 39.0f;
constexpr float kControlsSkipDelay = 1.0f;

void SetActive(const cab::Ref<cab::SceneObject>& o, bool active) {
    if (cab::SceneObject* p = o.Get()) p->SetActive(active);
}

void Count(int& counter, bool add, const cab::Ref<cab::Text>& label) {
    counter += add ? 1 : -1;  // not clamped: an expired call leaves its count behind
    if (cab::Text* text = label.Get()) text->text = std::to_string(counter);
}
}  // namespace

void UI_Manager_Test::Awake() {
    instance = this;
    // The time scale is global, so a value left by an earlier scene would otherwise carry over
    // into this one.
    cab::Time::timeScale = 1;
}

void UI_Manager_Test::Start() {
    // The method is given by name as text, so renaming EnableControls means changing this call and
    // both calls in On_Control.
    Invoke("EnableControls", kControlsRevealDelay);
}

void UI_Manager_Test::On_Control() {
    // The pending call is cancelled so that the reveal does not run twice. A skip 10 seconds in
    // shows the controls at about 11 seconds instead of 39.
    CancelInvoke("EnableControls");
    Invoke("EnableControls", kControlsSkipDelay);
}

void UI_Manager_Test::EnableControls() {
    SetActive(MovementControls, true);
    SetActive(OpenStore, true);
    SetActive(SkipBtn, false);
}

void UI_Manager_Test::ActiveButton() {
    if (cab::Button* serve = Serve.Get()) serve->gameObject().SetActive(true);
}

void UI_Manager_Test::OfferServe(CustomerBehavior& customer) {
    cab::Button* serve = Serve.Get();
    if (!serve) return;
    ActiveButton();
    // The button serves the passenger whose trigger was entered last with the right item.
    serve->onClick.RemoveAllListeners();
    // The click handler holds a Ref, so a click after the passenger is gone does nothing.
    cab::Ref<CustomerBehavior> who(&customer);
    serve->onClick.AddListener([who] {
        if (CustomerBehavior* c = who.Get()) c->NewFunc();
    });
    offeredTo_ = who;
}

void UI_Manager_Test::WithdrawServe(const CustomerBehavior* customer) {
    // A passenger who is not the one on offer cannot take the button away from another. Null skips
    // this test and withdraws any offer.
    if (customer && offeredTo_.Get() != customer) return;
    // Cleared before the button is looked up, so the offer ends even when there is no button.
    offeredTo_.Reset();
    cab::Button* serve = Serve.Get();
    if (!serve) return;
    serve->onClick.RemoveAllListeners();
    serve->gameObject().SetActive(false);
}

// Needs both a visible button and a passenger that still exists; a button shown through
// ActiveButton alone reports none.
CustomerBehavior* UI_Manager_Test::ServeOfferedTo() const {
    cab::Button* serve = Serve.Get();
    return serve && serve->gameObject().activeSelf() ? offeredTo_.Get() : nullptr;
}

void UI_Manager_Test::Update() {
    cab::Button* serve = Serve.Get();
    // A button shown without a passenger is left as it is.
    if (!serve || !serve->gameObject().activeSelf() || !offeredTo_) return;
    CustomerBehavior* customer = offeredTo_.Get();
    // Withdraws without naming a passenger, because the one on offer may no longer exist to
    // compare with.
    if (!customer || !customer->CanBeServed()) WithdrawServe();
}

void UI_Manager_Test::SetNewOrderGenerationNotification(bool Add) {
    Count(newOrder, Add, newOrderText);
}
void UI_Manager_Test::SetPendingOrderNotification(bool Add) {
    Count(PendingOrder, Add, PendingOrderText);
}
