// A passenger row authored as scene data: every name the authors use resolves, and the row works.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneLoader.h"

namespace servicetest {
namespace {

// References are written as full paths from a root object, which keeps the two objects named Clock
// apart: Status/Clock and Status/Bubble/Clock. Enums are written by name. Passenger must stay the
// first child of Row, because the serve trigger finds its customer as its first sibling. TakeOrder
// ends up at z 6 and Serve at z 7 in the world, so boxes 0.8 deep keep the two stops apart.
constexpr const char* kRow = R"({"name": "Cabin", "objects": [
  {"name": "SceneHUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "ServeButton", "active": false, "components": [{"type": "Button"}]}]},
  {"name": "Row", "transform": {"localPosition": [0, 0, 6]}, "children": [
    {"name": "Passenger", "transform": {"localPosition": [2, 0, 0]},
     "components": [{"type": "CustomerBehavior", "fields": {
        "CustomerIndex": 4, "OrderExpiryTime": 25, "TimeToActiveOrderReceivedTrigger": 0.5,
        "_orderType": "Luggage",
        "foodToOrder": [{"Dialogue": "Coffee, black.", "OrderItem": "Coffee", "FoodId": 3}],
        "MyCanvas": "Row/Passenger/Status", "PlaceHolder": "Row/Passenger/Status/State",
        "TimeDisplaytextImage": "Row/Passenger/Status/Clock",
        "BubblePopUp": "Row/Passenger/Status/Bubble",
        "OrderDisplayPlaceHolder": "Row/Passenger/Status/Bubble/Dialogue",
        "New_Clock": "Row/Passenger/Status/Bubble/Clock", "Old_Clock": "Row/Passenger/Status/Clock",
        "OrderGeneratedTrigger": "Row/TakeOrder", "OrderReceivedTrigger": "Row/Serve"}},
       {"type": "CivilianAnim", "fields": {"Index": 3}}, {"type": "Animator"}],
     "children": [
       {"name": "Status", "components": [{"type": "Canvas"}], "children": [
         {"name": "State", "components": [{"type": "Image"}]},
         {"name": "Clock", "components": [{"type": "Text"}]},
         {"name": "Bubble", "active": false, "children": [
           {"name": "Dialogue", "components": [{"type": "Text"}]},
           {"name": "Icon", "components": [{"type": "Image"}]},
           {"name": "Clock", "components": [{"type": "Text"}]}]}]}]},
    {"name": "TakeOrder", "active": false, "components": [
       {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.8, 2, 0.8]}},
       {"type": "ActionTrigger", "fields": {"Index": 2, "triggerType": "OrderPlace"}}]},
    {"name": "Serve", "active": false, "transform": {"localPosition": [0, 0, 1]}, "components": [
       {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.8, 2, 0.8]}},
       {"type": "AudioSource", "fields": {"playOnAwake": false}},
       {"type": "ActionTrigger", "fields": {"triggerType": "OrderReceived",
          "OnExit": [{"target": "SceneHUD/ServeButton", "method": "SetActive", "arg": false}]}}]}]}]})";

// Adds the authored row to the cabin that ServiceWorld builds in code, so the scene's passenger
// works with the same attendant, order panel and order manager as the coded ones.
class PassengerScene : public ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        cab::SceneLoader loader(::testing::TempDir());
        roots = loader.Build(loader.ParseScene(kRow, "PassengerRow.json"), world());
        // These checks stop SetUp before the lookups below would use a null object.
        ASSERT_NE(world().Find("Row/Passenger"), nullptr);
        ASSERT_NE(world().Find("SceneHUD/ServeButton"), nullptr);
        customer = world().Find("Row/Passenger")->GetComponent<CustomerBehavior>();
        // The order manager and the UI are built in code, not in the scene text, so these two
        // links are made by hand. The UI must drive the scene's own button, since the exit binding
        // under test hides that one.
        customer->_CustomerOrderManager = orders;
        ui->Serve = world().Find("SceneHUD/ServeButton")->GetComponent<cab::Button>();
        // The first tick runs the components' start-up, which hides the status canvas and hands
        // the Index of CivilianAnim to the Animator.
        Tick();
    }
    std::vector<cab::SceneObject*> roots;
    CustomerBehavior* customer = nullptr;
};

TEST_F(PassengerScene, FieldsEnumsReferencesAndBindingsResolve) {
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->CustomerIndex, 4);
    EXPECT_EQ(customer->_orderType, OrderType::Luggage);
    ASSERT_EQ(customer->foodToOrder.size(), 1u);
    EXPECT_EQ(customer->foodToOrder[0].FoodId, 3);
    // The reference resolves to the object itself even though Serve is inactive in the scene.
    EXPECT_EQ(customer->OrderReceivedTrigger.Get(), world().Find("Row/Serve"));
    auto* serve = world().Find("Row/Serve")->GetComponent<ActionTrigger>();
    EXPECT_EQ(serve->triggerType, TriggerType::OrderReceived);
    EXPECT_FALSE(serve->customerBehavior) << "an inactive trigger has not started yet";
    EXPECT_FALSE(world().Find("Row/Passenger/Status")->activeSelf()) << "idle: status hidden";
    EXPECT_EQ(world().Find("Row/Passenger")->GetComponent<cab::Animator>()->GetInteger("Index"), 3);
}

TEST_F(PassengerScene, LeavingTheServeTriggerRunsItsExitBinding) {
    // Gives the passenger an order and starts its clock by direct calls, without waiting for the
    // order manager to pick one.
    customer->OrderGeneratedFunc(1);
    customer->StartTimerFunc();
    Tick();
    StandAt(world().Find("Row/TakeOrder")->transform().position());
    ASSERT_EQ(customer->CurrentStateID, 2);
    EXPECT_EQ(world().Find("Row/Passenger/Status/Bubble/Dialogue")->GetComponent<cab::Text>()->text,
              "Coffee, black.");
    // The serve trigger is armed 0.5 s after the order is taken
    // (TimeToActiveOrderReceivedTrigger); 0.6 s is 36 ticks against the 30 needed.
    Seconds(0.6f);
    EXPECT_EQ(world().Find("Row/Serve")->GetComponent<ActionTrigger>()->customerBehavior.Get(), customer)
        << "armed, the trigger finds its passenger as its first sibling";
    // Item 3 matches the FoodId of the order. It has to be on the tray before the attendant steps
    // onto the trigger, so that entering brings up the serve button.
    player->UpdatePlayerTrayList(3, true);
    StandAt(world().Find("Row/Serve")->transform().position());
    ASSERT_TRUE(world().Find("SceneHUD/ServeButton")->activeSelf());
    // Moving away makes the trigger step report an exit, and the OnExit entry from the scene data
    // then calls SetActive(false) on the button.
    StandInAisle();
    EXPECT_FALSE(world().Find("SceneHUD/ServeButton")->activeSelf());
}

}  // namespace
}  // namespace servicetest
