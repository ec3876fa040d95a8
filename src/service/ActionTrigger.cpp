/*
 * Turns the player's contact with a seat's volume into calls on the passenger found in Start.
 * Entering goes straight to TriggerTypeCheck, which acts by type; staying repeats that call for
 * OrderReceived only, under stricter conditions. The passenger itself decides whether a serve can
 * be offered, so a call that comes too early does nothing.
 */
#include "service/ActionTrigger.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "service/CustomerBehavior.h"
#include "service/UI_Manager_Test.h"

void ActionTrigger::Reflect(cab::TypeBuilder<ActionTrigger>& t) {
    t.Field("Index", &ActionTrigger::Index);
    t.Field("Event", &ActionTrigger::Event);
    t.Field("OnExit", &ActionTrigger::OnExit);
    t.Field("triggerType", &ActionTrigger::triggerType);
    t.Field("customerBehavior", &ActionTrigger::customerBehavior);
    t.Field("thanksSoumd", &ActionTrigger::thanksSoumd);
}

void ActionTrigger::Start() {
    // A JustTrigger needs no passenger, so its parent may have any first child.
    if (triggerType == TriggerType::JustTrigger) return;
    // The passenger is the first sibling of its triggers.
    cab::Transform* parent = transform().parent();
    cab::Transform* first = parent ? parent->GetChild(0) : nullptr;
    customerBehavior = first ? first->gameObject().GetComponent<CustomerBehavior>() : nullptr;
    if (!customerBehavior)
        cab::Debug::LogError("ActionTrigger " + gameObject().Path() +
                             ": the first child of its parent carries no CustomerBehavior");
}

void ActionTrigger::OnTriggerEnter(cab::Collider& other) {
    if (!other.CompareTag("Player")) return;
    TriggerTypeCheck(triggerType);
}

void ActionTrigger::OnTriggerStay(cab::Collider& other) {
    if (triggerType != TriggerType::OrderReceived || !other.CompareTag("Player")) return;
    CustomerBehavior* customer = customerBehavior.Get();
    // Only while the order is taken and not yet served, and while no serve is on offer: the
    // button keeps the passenger it was bound to.
    if (!customer || customer->CurrentStateID != 2) return;
    UI_Manager_Test* ui = UI_Manager_Test::instance.Get();
    cab::Button* serve = ui ? ui->Serve.Get() : nullptr;
    // The first successful offer shows the button, which ends the repeated calls from this method.
    // OnTriggerEnter has no such check.
    if (!serve || serve->gameObject().activeSelf()) return;
    TriggerTypeCheck(triggerType);
}

void ActionTrigger::OnTriggerExit(cab::Collider& /*other*/) {
    if (triggerType != TriggerType::JustTrigger) OnExit.Invoke();
}

void ActionTrigger::TriggerTypeCheck(TriggerType type) {
    if (type == TriggerType::JustTrigger) {
        Event.Invoke();
        return;
    }
    CustomerBehavior* customer = customerBehavior.Get();
    if (!customer) return;  // logged at start
    if (type == TriggerType::OrderPlace) {
        // Index becomes the passenger's CurrentStateID: with 2, the order is placed and the
        // pending notification raised.
        customer->OrderGeneratedFunc(Index);
        gameObject().SetActive(false);  // fires once per call
    } else {
        // May be null; the passenger then serves without a thank-you sound.
        thanksSoumd = GetComponent<cab::AudioSource>();
        customer->DOPlayerHaveRightOrder(thanksSoumd.Get());
    }
}
