/*
 * Registers the service components and plain records with the cab type registry, with one Register
 * call per type. The function holds no state and makes no checks of its own.
 */
#include "service/ServiceTypes.h"

#include "platform/core/ClassInfo.h"
#include "service/ActionTrigger.h"
#include "service/AttendantMover.h"
#include "service/CivilianAnim.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"
#include "service/DeviceHint.h"
#include "service/FlightTimeManager.h"
#include "service/FlightTimeline.h"
#include "service/FoodProduct.h"
#include "service/FoodToOrder.h"
#include "service/ItemId.h"
#include "service/ItemToOrder.h"
#include "service/My_Order.h"
#include "service/PSMeterManagement.h"
#include "service/PadControls.h"
#include "service/PlayerOrderManagement.h"
#include "service/TimeManager.h"
#include "service/UI_Manager_Test.h"
#include "service/UiReference.h"

// A new service type needs its header included above and a line of its own in this list. Record
// types stand ahead of the components that hold them, as FoodProduct does before
// PlayerOrderManagement.
void RegisterServiceTypes() {
    cab::Register<FoodToOrder>();
    cab::Register<CustomerStates>();
    cab::Register<CustomersPerLevel>();
    cab::Register<CustomerOrderManager>();
    // Goes into the registry as "::TimeManager", because types are kept by name and another class
    // shares the short one.
    cab::Register<TimeManager>();
    cab::Register<CustomerBehavior>();
    cab::Register<ActionTrigger>();
    cab::Register<CivilianAnim>();
    cab::Register<FoodProduct>();
    cab::Register<PlayerOrderManagement>();
    cab::Register<ItemId>();
    cab::Register<ItemToOrder>();
    cab::Register<My_Order>();
    cab::Register<UiReference>();
    cab::Register<UI_Manager_Test>();
    cab::Register<PSMeterManagement>();
    cab::Register<FlightTimeManager>();
    cab::Register<AttendantMover>();
    cab::Register<PadControls>();
    cab::Register<TimelineOrder>();
    cab::Register<FlightTimeline>();
    cab::Register<DeviceHint>();
}
