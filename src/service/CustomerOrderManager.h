#pragma once
// Picks a passenger of the current level at random on a fixed period and, when it is idle and has
// orders left, makes it call for service. Also holds the state pictures every passenger shows.
// Disabled in the scene until the objectives panel is dismissed, so Start runs then.
#include <vector>

#include "platform/scene/Component.h"
#include "service/CustomerStates.h"
#include "service/CustomersPerLevel.h"

class CustomerBehavior;

class CustomerOrderManager : public cab::Component {
public:
    float StartDelayToGenerateOrder = 0;
    std::vector<CustomerStates> customerStates;  // indexed by state id 0..4
    std::vector<CustomersPerLevel> _customers;   // indexed by ConstantClass::LevelNumber
    int randomnumbergenerated = 0;

    void Start() override;

    // One pick; run by the repeating call of the same name.
    void SelectCustomerForOrder();
    // Uniform passenger index of the current level: [0, number of passengers).
    int RandomNumberGeneator();
    // Restarts picking with a fixed first delay of 5 s (bound in the scene data).
    void StartGnrting_Orders();

    // Every passenger of the current level has been served its whole order list.
    bool EveryOrderServed() const;

    // The current level's passenger list, or nullptr (logged) when the scene data has none.
    const CustomersPerLevel* CurrentLevelCustomers() const;

    CAB_COMPONENT(CustomerOrderManager, cab::Component);

private:
    void SchedulePicks(float firstDelay);
};
