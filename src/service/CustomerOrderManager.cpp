/*
 * Makes passengers of the current level call for service, one random draw per period. Start and
 * StartGnrting_Orders both go through SchedulePicks, which sets up a repeating
 * SelectCustomerForOrder; each run draws an index and sends that passenger to state 1 if it is
 * idle with orders left. ConstantClass::LevelNumber is read again on every call, so scheduling,
 * picking and the completion check all validate the list through CurrentLevelCustomers.
 */
#include "service/CustomerOrderManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "service/CustomerBehavior.h"
#include "state/ConstantClass.h"

void CustomerStates::Reflect(cab::TypeBuilder<CustomerStates>& t) {
    t.Field("StateName", &CustomerStates::StateName);
    t.Field("stateID", &CustomerStates::stateID);
    t.Field("stateImage", &CustomerStates::stateImage);
}

void CustomerOrderManager::Reflect(cab::TypeBuilder<CustomerOrderManager>& t) {
    t.Field("StartDelayToGenerateOrder", &CustomerOrderManager::StartDelayToGenerateOrder);
    t.Field("customerStates", &CustomerOrderManager::customerStates);
    t.Field("_customers", &CustomerOrderManager::_customers);
    t.Field("randomnumbergenerated", &CustomerOrderManager::randomnumbergenerated);
    t.Method("SelectCustomerForOrder", &CustomerOrderManager::SelectCustomerForOrder);
    t.Method("RandomNumberGeneator", &CustomerOrderManager::RandomNumberGeneator);
    t.Method("StartGnrting_Orders", &CustomerOrderManager::StartGnrting_Orders);
}

namespace {
constexpr float kRestartDelay = 5.0f;
// Scheduling and cancelling both go by this name, so it has to match the method name registered in
// Reflect.
constexpr const char* kPick = "SelectCustomerForOrder";
}  // namespace

const CustomersPerLevel* CustomerOrderManager::CurrentLevelCustomers() const {
    const int level = ConstantClass::LevelNumber;
    if (level < 0 || level >= static_cast<int>(_customers.size())) {
        cab::Debug::LogError("CustomerOrderManager: no passenger list for level index " +
                             std::to_string(level) + " (the scene has " + std::to_string(_customers.size()) +
                             ")");
        return nullptr;
    }
    if (_customers[level].Customers.empty()) {
        cab::Debug::LogError("CustomerOrderManager: the passenger list of level index " +
                             std::to_string(level) + " is empty");
        return nullptr;
    }
    return &_customers[level];
}

bool CustomerOrderManager::EveryOrderServed() const {
    const CustomersPerLevel* level = CurrentLevelCustomers();
    // Without a usable list the answer is no, so missing scene data never counts as a finished
    // level.
    if (!level) return false;
    for (const auto& passenger : level->Customers) {
        cab::SceneObject* o = passenger.Get();
        CustomerBehavior* customer = o ? o->GetComponent<CustomerBehavior>() : nullptr;
        // An empty reference or an object without a CustomerBehavior is skipped and does not hold
        // back completion.
        if (customer && !customer->isOrderListCompleted) return false;
    }
    return true;
}

void CustomerOrderManager::Start() {
    if (ConstantClass::isTutorial) return;  // the tutorial drives its passengers itself
    SchedulePicks(StartDelayToGenerateOrder);
}

void CustomerOrderManager::SchedulePicks(float firstDelay) {
    const CustomersPerLevel* level = CurrentLevelCustomers();
    if (!level) return;  // logged; nothing to pick from
    // The period is read once, here; a later change to DelayBetweenOrders takes effect only when
    // picking is scheduled again. With a first delay of 5 and a period of 8, picks fall at 5, 13
    // and 21 seconds.
    InvokeRepeating(kPick, firstDelay, level->DelayBetweenOrders);
}

int CustomerOrderManager::RandomNumberGeneator() {
    const int level = ConstantClass::LevelNumber;
    // Checks the level again without logging, because it can be called by name on its own; index 0
    // is then only a fallback.
    if (level < 0 || level >= static_cast<int>(_customers.size())) return 0;
    return cab::Random::Range(0, static_cast<int>(_customers[level].Customers.size()));
}

void CustomerOrderManager::SelectCustomerForOrder() {
    const CustomersPerLevel* level = CurrentLevelCustomers();
    if (!level) return;
    // The list was found non-empty above, so the draw is a valid index: four passengers give 0 to
    // 3.
    randomnumbergenerated = RandomNumberGeneator();
    cab::Debug::Log(std::to_string(randomnumbergenerated));
    cab::SceneObject* passenger = level->Customers[randomnumbergenerated].Get();
    CustomerBehavior* customer = passenger ? passenger->GetComponent<CustomerBehavior>() : nullptr;
    if (!customer) {
        cab::Debug::LogError("CustomerOrderManager: passenger " + std::to_string(randomnumbergenerated) +
                             " of level index " + std::to_string(ConstantClass::LevelNumber) +
                             " is missing or has no CustomerBehavior");
        return;
    }
    // One draw per period and no retry: a busy or finished passenger costs the whole period.
    if (customer->CurrentStateID == 0 && !customer->isOrderListCompleted) {
        customer->OrderGeneratedFunc(1);
        customer->StartTimerFunc();
    }
}

void CustomerOrderManager::StartGnrting_Orders() {
    // Cancelling first keeps a second repeating pick from running beside the old one. It also
    // comes before the tutorial check, so in the tutorial this call just stops picking.
    CancelInvoke(kPick);
    if (ConstantClass::isTutorial) return;
    SchedulePicks(kRestartDelay);
}
