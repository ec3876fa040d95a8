// The road of one order, from the call to the serve or the expiry, on a small cabin built in code.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "galley/Inventory_Icons.h"
#include "galley/ItemPrepareManager.h"
#include "platform/LogCapture.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Sprite.h"
#include "progression/EXPManager.h"
#include "progression/Game_Reward.h"
#include "progression/ObjectiveManager.h"
#include "state/SavedKeys.h"

namespace servicetest {
namespace {

constexpr int kTea = 2;

class OrderRoad : public ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        tea = AddPassenger(7, {{"A cup of tea, please.", "Tea", kTea}, {"And some water.", "Water", 1}});
        Tick();  // everything starts
    }
    // The passenger calls (as a pick would make it) and the attendant takes the order.
    void CallAndTakeOrder() {
        tea.customer->OrderGeneratedFunc(1);
        tea.customer->StartTimerFunc();
        Tick();
        StandAt(OrderSpot(tea));
        StandInAisle();
    }
    Passenger tea;
};

TEST_F(OrderRoad, FromCallToServe) {
    orders->SetEnabled(true);
    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 1; }, 3 * kTicksPerSecond));

    // 1: calling.
    EXPECT_EQ(ui->newOrder, 1);
    EXPECT_EQ(ui->newOrderText->text, "1");
    EXPECT_TRUE(tea.orderTrigger->activeSelf());
    EXPECT_FALSE(tea.serveTrigger->activeSelf());
    EXPECT_TRUE(tea.customer->StartTimer);
    EXPECT_NEAR(tea.customer->currentInstance.timer, 30.0f, 0.05f);
    ASSERT_TRUE(audio->sounds[0].source);
    EXPECT_TRUE(audio->sounds[0].source->isPlaying());  // "Buzzer"

    // 2: the attendant walks into the order-taking trigger.
    StandAt(OrderSpot(tea));
    EXPECT_EQ(tea.customer->CurrentStateID, 2);
    EXPECT_EQ(ui->newOrder, 0);
    EXPECT_EQ(ui->PendingOrder, 1);
    EXPECT_FALSE(tea.orderTrigger->activeSelf()) << "the order-taking trigger fires once per call";
    EXPECT_TRUE(tea.customer->BubblePopUp->activeSelf());
    EXPECT_FALSE(tea.customer->Old_Clock->activeSelf());
    EXPECT_EQ(tea.dialogue->text, "A cup of tea, please.");
    ASSERT_EQ(PanelRows(), 1);
    cab::SceneObject* row = &panel->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(row->activeSelf());
    EXPECT_EQ(row->GetComponent<ItemToOrder>()->ID, kTea);
    EXPECT_EQ(row->GetComponent<ItemToOrder>()->MyOwner, 7);
    EXPECT_EQ(row->GetComponent<cab::Text>()->text, "Tea");
    EXPECT_EQ(player->foodProduct[kTea].ItemInList.Get(), row);
    ASSERT_EQ(list->ordersList.size(), 1u);
    EXPECT_EQ(list->ordersList[0]->GetComponent<ItemId>()->id, kTea);
    EXPECT_EQ(list->ordersList[0]->GetComponent<cab::Text>()->text, "Tea");
    EXPECT_EQ(player->FoodOrderd, std::vector<int>{kTea});

    // The serve trigger is armed after the delay; without the item it offers nothing.
    StandInAisle();
    Seconds(0.5f);
    EXPECT_TRUE(tea.serveTrigger->activeSelf());
    StandAt(ServeSpot(tea));
    EXPECT_FALSE(serveButton->activeSelf());

    // The galley finishes one unit; back at the seat the serve button is offered.
    player->UpdatePlayerTrayList(kTea, true);
    StandInAisle();
    StandAt(ServeSpot(tea));
    EXPECT_TRUE(serveButton->activeSelf());

    // 3: the serve press.
    ui->Serve->Click();
    Tick();
    EXPECT_EQ(tea.customer->CurrentStateID, 3);
    EXPECT_EQ(player->foodProduct[kTea].ProductCount, 0);
    EXPECT_FALSE(player->foodProduct[kTea].HasProduct);
    EXPECT_EQ(PanelRows(), 0);
    EXPECT_FALSE(player->foodProduct[kTea].ItemInList);
    EXPECT_EQ(list->ordersList.size(), 1u) << "the served line leaves an empty slot";
    EXPECT_EQ(LiveOrderLines(), 0);
    EXPECT_EQ(ui->PendingOrder, 0);
    EXPECT_FLOAT_EQ(Satisfaction(), 0.2f);
    EXPECT_FLOAT_EQ(Panic(), 0.0f);
    EXPECT_EQ(tea.customer->MyCurrentOrderIndex, 1);
    EXPECT_FALSE(tea.customer->isOrderListCompleted);
    EXPECT_TRUE(audio->sounds[1].source->isPlaying());  // "ButtonClick"

    // Idle again one second later, the bubble gone.
    Seconds(1);
    EXPECT_EQ(tea.customer->CurrentStateID, 0);
    EXPECT_FALSE(tea.customer->StartTimer);
    EXPECT_FALSE(tea.customer->BubblePopUp->activeSelf());
    EXPECT_TRUE(tea.customer->Old_Clock->activeSelf());
    EXPECT_FALSE(tea.serveTrigger->activeSelf());
    EXPECT_FLOAT_EQ(Satisfaction(), 0.2f) << "one meter step per serve";
}

TEST_F(OrderRoad, ExpiryMovesTheMeterForOneSecondButTellsThePanelOnceAndResetsOnce) {
    tea.customer->OrderExpiryTime = 2;
    int removed = 0, removedOwner = -1, removedFood = -1;
    const int listener = CustomerBehavior::RemoveOrder.Add([&](int owner, int food) {
        ++removed;
        removedOwner = owner;
        removedFood = food;
    });
    CallAndTakeOrder();
    ASSERT_EQ(PanelRows(), 1);

    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 4; }, 3 * kTicksPerSecond));
    // Every tick of the following second repeats the meter step, until the reset.
    int steps = 1;
    while (tea.customer->CurrentStateID == 4 && steps < 3 * kTicksPerSecond) {
        Tick();
        ++steps;
    }
    CustomerBehavior::RemoveOrder.Remove(listener);

    EXPECT_EQ(tea.customer->CurrentStateID, 0);
    EXPECT_GE(steps, kTicksPerSecond);
    EXPECT_LE(steps, kTicksPerSecond + 1);
    EXPECT_NEAR(Panic(), 0.008f * static_cast<float>(steps), 1e-4f);
    EXPECT_FLOAT_EQ(Satisfaction(), 0.0f);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(removedOwner, 7);
    EXPECT_EQ(removedFood, kTea);
    EXPECT_EQ(PanelRows(), 0);
    EXPECT_EQ(tea.customer->MyCurrentOrderIndex, 0) << "an expired order is asked for again";
    EXPECT_EQ(LiveOrderLines(), 1) << "only the panel row goes on expiry";
    EXPECT_EQ(ui->PendingOrder, 0) << "the expired order is no longer waiting";

    // The next call right after the reset is not wiped by a late second reset.
    tea.customer->OrderGeneratedFunc(1);
    tea.customer->StartTimerFunc();
    Seconds(1.5f);
    EXPECT_EQ(tea.customer->CurrentStateID, 1);
    EXPECT_TRUE(tea.customer->StartTimer);
    EXPECT_TRUE(tea.orderTrigger->activeSelf());
}

// A pause (or a result panel) in the second after an expiry stops game time: the meter must not drain
// frame after frame while the game stands, and the second resumes with the game.
TEST_F(OrderRoad, ThePausedGameDoesNotDrainTheMeterAfterAnExpiry) {
    tea.customer->OrderExpiryTime = 2;
    CallAndTakeOrder();
    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 4; }, 3 * kTicksPerSecond));
    Tick(10);
    const float before = Panic();
    cab::Time::timeScale = 0;
    Tick(10 * kTicksPerSecond);
    EXPECT_FLOAT_EQ(Panic(), before);
    EXPECT_EQ(tea.customer->CurrentStateID, 4);
    cab::Time::timeScale = 1;
    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 0; }, 2 * kTicksPerSecond));
    // The whole second counts once: the same total as without the pause.
    EXPECT_NEAR(Panic(), 0.008f * kTicksPerSecond, 0.008f * 1.5f);
}

TEST_F(OrderRoad, ExpiryRemovesOnlyItsOwnPanelRow) {
    Passenger other = AddPassenger(8, {{"Tea for me too.", "Tea", kTea}}, 30);
    Tick();
    other.customer->OrderGeneratedFunc(1);
    other.customer->StartTimerFunc();
    Tick();
    StandAt(OrderSpot(other));
    tea.customer->OrderExpiryTime = 1;
    CallAndTakeOrder();
    ASSERT_EQ(PanelRows(), 2);
    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 4; }, 2 * kTicksPerSecond));
    Tick();
    ASSERT_EQ(PanelRows(), 1);
    EXPECT_EQ(panel->transform().GetChild(0)->gameObject().GetComponent<ItemToOrder>()->MyOwner, 8);
}

TEST_F(OrderRoad, TwoUnitsOnTheTrayLeaveOneAfterAServe) {
    cab::SceneObject* model = world().CreateObject("TeaOnTray", &player->Tray->transform());
    CallAndTakeOrder();
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    player->UpdatePlayerTrayList(kTea, true);
    StandAt(ServeSpot(tea));
    ui->Serve->Click();
    EXPECT_EQ(player->foodProduct[kTea].ProductCount, 1);
    EXPECT_TRUE(player->foodProduct[kTea].HasProduct);
    EXPECT_TRUE(model->activeSelf());
    // Taking the last unit at a count of 0 keeps 0.
    player->UpdatePlayerTrayList(kTea, false);
    player->UpdatePlayerTrayList(kTea, false);
    EXPECT_EQ(player->foodProduct[kTea].ProductCount, 0);
    EXPECT_FALSE(player->foodProduct[kTea].HasProduct);
}

TEST_F(OrderRoad, ServingEitherOfTwoSameItemOrdersClearsEveryLineOfThatItem) {
    Passenger other = AddPassenger(8, {{"Tea for me too.", "Tea", kTea}}, 30);
    Tick();
    CallAndTakeOrder();
    other.customer->OrderGeneratedFunc(1);
    other.customer->StartTimerFunc();
    Tick();
    StandAt(OrderSpot(other));
    ASSERT_EQ(LiveOrderLines(), 2);
    ASSERT_EQ(PanelRows(), 2);
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    StandAt(ServeSpot(tea));
    ui->Serve->Click();
    Tick();
    EXPECT_EQ(LiveOrderLines(), 0);
    // The served order's own row goes; the other passenger's order is still open and keeps its
    // row, though it is the item's latest row.
    ASSERT_EQ(PanelRows(), 1);
    EXPECT_EQ(panel->transform().GetChild(0)->gameObject().GetComponent<ItemToOrder>()->MyOwner, 8);
    EXPECT_TRUE(player->foodProduct[kTea].ItemInList) << "still the other passenger's row";

    // Serving the other passenger too leaves an empty pad: no served order stays on it.
    player->UpdatePlayerTrayList(kTea, true);
    StandInAisle();
    StandAt(ServeSpot(other));
    ASSERT_TRUE(serveButton->activeSelf());
    ui->Serve->Click();
    Tick();
    EXPECT_EQ(PanelRows(), 0);
    EXPECT_FALSE(player->foodProduct[kTea].ItemInList);
}

TEST_F(OrderRoad, ServingTheLaterOfTwoSameItemOrdersKeepsTheEarlierRow) {
    Passenger other = AddPassenger(8, {{"Tea for me too.", "Tea", kTea}}, 30);
    Tick();
    CallAndTakeOrder();
    other.customer->OrderGeneratedFunc(1);
    other.customer->StartTimerFunc();
    Tick();
    StandAt(OrderSpot(other));
    ASSERT_EQ(PanelRows(), 2);
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    StandInAisle();
    StandAt(ServeSpot(other));
    ASSERT_TRUE(serveButton->activeSelf());
    ui->Serve->Click();
    Tick();
    ASSERT_EQ(PanelRows(), 1);
    EXPECT_EQ(panel->transform().GetChild(0)->gameObject().GetComponent<ItemToOrder>()->MyOwner, 7);
    EXPECT_FALSE(player->foodProduct[kTea].ItemInList) << "the served row was the latest";
}

// A call shows the whole order time from its first frame, and the bubble's clock shows the time
// left from the moment the order is taken: neither shows its label's old text meanwhile.
TEST_F(OrderRoad, ClocksShowTheTimeLeftFromTheirFirstFrame) {
    tea.customer->TimeDisplaytextImage->text = "stale";
    tea.customer->New_Clock->text = "stale";
    tea.customer->OrderGeneratedFunc(1);
    tea.customer->StartTimerFunc();
    EXPECT_EQ(tea.customer->TimeDisplaytextImage->text, "00 : 30 ");
    Seconds(1.0f);
    StandAt(OrderSpot(tea));
    ASSERT_EQ(tea.customer->CurrentStateID, 2);
    EXPECT_EQ(tea.customer->New_Clock->text, "00 : 28 ") << "one second and two ticks after the call";
}

// The galley is on the HUD: the item may be finished while the attendant already stands at the
// seat. Waiting there is enough; a served passenger is not offered a second serve.
TEST_F(OrderRoad, WaitingAtTheSeatOffersTheServeOnceTheItemIsReady) {
    CallAndTakeOrder();
    Seconds(0.6f);
    StandAt(ServeSpot(tea));
    EXPECT_FALSE(serveButton->activeSelf()) << "nothing on the tray yet";
    player->UpdatePlayerTrayList(kTea, true);
    Tick();
    EXPECT_TRUE(serveButton->activeSelf()) << "the item finished while she stood at the seat";
    ui->Serve->Click();
    serveButton->SetActive(false);  // as the scene's binding on the button does
    Tick();
    ASSERT_EQ(tea.customer->CurrentStateID, 3);
    // Another unit of the next order's item on the tray while she still stands there.
    player->UpdatePlayerTrayList(1, true);
    Tick(10);
    EXPECT_FALSE(serveButton->activeSelf()) << "a served passenger has nothing to be served";
}

// A passenger whose list is complete has no current order: nothing may index past the list.
TEST_F(OrderRoad, CompleteOrderListIsNeverIndexedPast) {
    Passenger one = AddPassenger(9, {{"Just water.", "Water", 1}}, 1.2f);
    Tick();
    one.customer->OrderGeneratedFunc(1);
    one.customer->StartTimerFunc();
    Tick();
    StandAt(OrderSpot(one));
    Seconds(0.6f);
    player->UpdatePlayerTrayList(1, true);
    StandAt(ServeSpot(one));
    ui->Serve->Click();
    ASSERT_TRUE(one.customer->isOrderListCompleted);
    const float served = Satisfaction();

    cab::LogCapture log;
    EXPECT_FALSE(serveButton->activeSelf()) << "the button goes with the serve";
    one.customer->NewFunc();  // a second serve that comes anyway, with nothing left to serve
    EXPECT_EQ(one.customer->MyCurrentOrderIndex, 1);
    EXPECT_FLOAT_EQ(Satisfaction(), served);
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "order list complete").size(), 1u);

    // Its clock runs out before the reset: the meter moves, no order is named, one reset.
    int removed = 0;
    const int listener = CustomerBehavior::RemoveOrder.Add([&](int, int) { ++removed; });
    Seconds(1);
    CustomerBehavior::RemoveOrder.Remove(listener);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(one.customer->CurrentStateID, 0);

    // The serve trigger entered again offers nothing.
    player->UpdatePlayerTrayList(1, true);
    serveButton->SetActive(false);
    one.customer->DOPlayerHaveRightOrder(nullptr);
    EXPECT_FALSE(serveButton->activeSelf());
}

TEST_F(OrderRoad, FoodIdOutsideTheCatalogueIsLoggedNotIndexed) {
    Passenger odd = AddPassenger(11, {{"Something else.", "Caviar", 99}});
    Tick();
    cab::LogCapture log;
    odd.customer->OrderGeneratedFunc(1);
    odd.customer->StartTimerFunc();
    Tick();
    StandAt(OrderSpot(odd));
    EXPECT_EQ(odd.customer->CurrentStateID, 2);
    EXPECT_EQ(PanelRows(), 0);
    EXPECT_FALSE(log.Find(cab::LogLevel::Error, "food id 99").empty());
    player->UpdatePlayerTrayList(99, true);
    player->UpdatePlayerTrayList(-1, false);
    odd.customer->DOPlayerHaveRightOrder(nullptr);
    EXPECT_FALSE(serveButton->activeSelf());
}

TEST_F(OrderRoad, TutorialNeverArmsTheServeTriggerByDelay) {
    ConstantClass::isTutorial = true;
    CallAndTakeOrder();
    Seconds(2);
    EXPECT_FALSE(tea.serveTrigger->activeSelf());
}

// The serve button is offered only while its passenger waits in state 2 for an item that is on the
// tray, and goes the moment that stops: the order runs out, the item leaves the tray, the passenger
// is served. A press that comes anyway (a listener left behind) serves nothing.
TEST_F(OrderRoad, TheServeButtonGoesWhenItsServeStopsBeingPossible) {
    tea.customer->OrderExpiryTime = 3;
    CallAndTakeOrder();
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    StandAt(ServeSpot(tea));
    ASSERT_TRUE(serveButton->activeSelf());

    // The item leaves the tray (taken back from the galley queue): no serve on offer.
    player->UpdatePlayerTrayList(kTea, false);
    Tick();
    EXPECT_FALSE(serveButton->activeSelf()) << "nothing on the tray to serve";
    player->UpdatePlayerTrayList(kTea, true);
    Tick();
    ASSERT_TRUE(serveButton->activeSelf()) << "offered again while she waits at the seat";

    // The order runs out while she stands there.
    ASSERT_TRUE(TickUntil([&] { return tea.customer->CurrentStateID == 4; }, 4 * kTicksPerSecond));
    Tick();
    EXPECT_FALSE(serveButton->activeSelf()) << "an expired order cannot be served";
    Seconds(1.5f);  // the reset switches the serve trigger off with her inside
    ASSERT_EQ(tea.customer->CurrentStateID, 0);
    StandInAisle();
    const float satisfaction = Satisfaction(), panicNow = Panic();
    const int pending = ui->PendingOrder;
    ui->Serve->onClick.Invoke();  // whatever listener is left, pressed from the aisle
    Tick();
    EXPECT_EQ(tea.customer->MyCurrentOrderIndex, 0) << "the expired order is still the current one";
    EXPECT_EQ(tea.customer->CurrentStateID, 0);
    EXPECT_EQ(player->foodProduct[kTea].ProductCount, 1) << "the tea stays on the tray";
    EXPECT_FLOAT_EQ(Satisfaction(), satisfaction);
    EXPECT_FLOAT_EQ(Panic(), panicNow);
    EXPECT_EQ(ui->PendingOrder, pending);
}

// In the second after a serve (or an expiry) the passenger is not waiting: walking into its serve
// trigger then must not bind the button to its next order.
TEST_F(OrderRoad, ReenteringTheSeatInTheSecondAfterAServeOffersNothing) {
    CallAndTakeOrder();
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    player->UpdatePlayerTrayList(1, true);  // the water of its next order is on the tray too
    StandAt(ServeSpot(tea));
    ASSERT_TRUE(serveButton->activeSelf());
    ui->Serve->Click();
    Tick();
    ASSERT_EQ(tea.customer->CurrentStateID, 3);
    EXPECT_FALSE(serveButton->activeSelf()) << "the served passenger's button goes at once";
    StandInAisle();
    StandAt(ServeSpot(tea));
    EXPECT_FALSE(serveButton->activeSelf()) << "the next order has not been asked for yet";
    ui->Serve->onClick.Invoke();
    EXPECT_EQ(tea.customer->MyCurrentOrderIndex, 1);
    EXPECT_EQ(player->foodProduct[1].ProductCount, 1) << "the water stays on the tray";
}

// A serve with under a second left on the clock is a serve: the clock stops, the order never
// expires afterwards and the meter keeps its one step up.
TEST_F(OrderRoad, AServeInTheLastSecondIsNotUndoneByTheClock) {
    CallAndTakeOrder();
    Seconds(0.6f);
    player->UpdatePlayerTrayList(kTea, true);
    StandAt(ServeSpot(tea));
    ASSERT_TRUE(serveButton->activeSelf());
    tea.customer->currentInstance.timer = 0.58f;
    ui->Serve->Click();
    int expired = 0;
    for (int i = 0; i < 2 * kTicksPerSecond; ++i) {
        Tick();
        expired += tea.customer->CurrentStateID == 4 ? 1 : 0;
    }
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(tea.customer->CurrentStateID, 0);
    EXPECT_FLOAT_EQ(Satisfaction(), 0.2f);
    EXPECT_FLOAT_EQ(Panic(), 0.0f);
    EXPECT_EQ(tea.customer->MyCurrentOrderIndex, 1);
}

// The two counters count what is on now: calls not yet taken, orders taken and not yet served. An
// order that runs out leaves neither counter behind, whichever state it ran out in.
TEST_F(OrderRoad, ExpiredOrdersLeaveNoCountBehind) {
    Passenger other = AddPassenger(8, {{"Tea for me too.", "Tea", kTea}}, 2);
    Tick();
    tea.customer->OrderExpiryTime = 2;
    CallAndTakeOrder();                     // taken, then left to run out
    other.customer->OrderGeneratedFunc(1);  // calling, never taken
    other.customer->StartTimerFunc();
    Tick();
    ASSERT_EQ(ui->newOrder, 1);
    ASSERT_EQ(ui->PendingOrder, 1);
    Seconds(4);
    EXPECT_EQ(tea.customer->CurrentStateID, 0);
    EXPECT_EQ(other.customer->CurrentStateID, 0);
    EXPECT_EQ(ui->newOrder, 0);
    EXPECT_EQ(ui->PendingOrder, 0);
    EXPECT_EQ(ui->newOrderText->text, "0");
    EXPECT_EQ(ui->PendingOrderText->text, "0");
    // Its order trigger goes with the call: walking in during the second after takes no order.
    other.customer->OrderGeneratedFunc(1);
    other.customer->StartTimerFunc();
    other.customer->currentInstance.timer = 0.1f;
    Seconds(0.3f);
    ASSERT_EQ(other.customer->CurrentStateID, 4);
    StandAt(OrderSpot(other));
    EXPECT_EQ(other.customer->CurrentStateID, 4);
    EXPECT_EQ(ui->newOrder, 0);
    EXPECT_EQ(ui->PendingOrder, 0);
}

// The same road with the rest of the flight around it: coins, experience, objectives, the tray
// models and the order bubble's icon.
class OrderRoadInFlight : public OrderRoad {
protected:
    void SetUp() override {
        cab::SettingsStore::DeleteAll();
        cab::SettingsStore::SetInt(SavedKeys::Coins, 40);
        OrderRoad::SetUp();
        world().BeginBatch();
        cab::SceneObject* managers = world().CreateObject("Flight");
        reward = managers->AddComponent<Game_Reward>();
        reward->RewardMaxAmount = 10;
        reward->RewardMinAmount = 5;
        cab::SceneObject* xp = world().CreateObject("XP");
        xp->tag = "Manager";
        exp = xp->AddComponent<EXPManager>();
        objectives = managers->AddComponent<ObjectiveManager>();
        LevelObjectives level;
        level.OrderServeCount = 3;
        objectives->_levelObjectives.push_back(level);
        galley = managers->AddComponent<ItemPrepareManager>();
        for (int i = 0; i < kItems; ++i) {
            cab::SceneObject* model =
                world().CreateObject("Model" + std::to_string(i), &player->Tray->transform());
            galley->itemsToActive.emplace_back(model);
        }
        auto icons = std::make_shared<InventoryItemIconsList>();
        for (int i = 0; i < kItems; ++i) {
            auto sprite = std::make_shared<cab::Sprite>();
            sprite->name = "icon" + std::to_string(i);
            icons->itemList.push_back(UIItem{i, sprite, nullptr});
        }
        managers->AddComponent<Inventory_Icons>()->Passengers_Icon = icons;
        world().EndBatch();
        Tick();
    }
    void TearDown() override {
        OrderRoad::TearDown();
        Game_Reward::instance.Reset();
        EXPManager::instance.Reset();
        ObjectiveManager::instance.Reset();
        ItemPrepareManager::instance.Reset();
        Inventory_Icons::Instance.Reset();
        cab::SettingsStore::DeleteAll();
    }
    // The galley finished a unit: the model shows on the tray and the attendant carries it.
    void Prepared(int food) {
        galley->EnableObjectInTray(food);
        player->UpdatePlayerTrayList(food, true);
    }
    cab::SceneObject* TrayModel(int food) const { return galley->itemsToActive[food].Get(); }

    Game_Reward* reward = nullptr;
    EXPManager* exp = nullptr;
    ObjectiveManager* objectives = nullptr;
    ItemPrepareManager* galley = nullptr;
};

TEST_F(OrderRoadInFlight, ServePaysByTimeLeftAndCountsTowardsTheObjectives) {
    ASSERT_EQ(ConstantClass::TotalAmountCoins, 40);
    const int xpBefore = exp->CurrentXP;
    CallAndTakeOrder();
    cab::Image* icon =
        tea.customer->BubblePopUp->transform().GetChild(1)->gameObject().GetComponent<cab::Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "icon2");

    Seconds(0.6f);
    Prepared(kTea);
    Prepared(kTea);
    StandAt(ServeSpot(tea));
    ui->Serve->Click();
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 50) << "more than 25 s left pays the larger amount";
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Coins), 50);
    EXPECT_EQ(exp->CurrentXP, xpBefore + 1);
    EXPECT_EQ(objectives->ServedOrderCount, 1);
    EXPECT_TRUE(TrayModel(kTea)->activeSelf()) << "one unit is still on the tray";

    // The second order (water) is served with little time left on the clock.
    Seconds(1);
    StandInAisle();
    tea.customer->OrderGeneratedFunc(1);
    tea.customer->StartTimerFunc();
    tea.customer->currentInstance.timer = 20;
    StandAt(OrderSpot(tea));
    Seconds(0.6f);
    Prepared(1);
    StandAt(ServeSpot(tea));
    ui->Serve->Click();
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 55);
    EXPECT_TRUE(tea.customer->isOrderListCompleted);
    EXPECT_FALSE(TrayModel(1)->activeSelf()) << "the last unit of an item hides its model";
    EXPECT_TRUE(TrayModel(kTea)->activeSelf());

    player->UpdatePlayerTrayList(kTea, false);  // taken back from the galley
    EXPECT_FALSE(TrayModel(kTea)->activeSelf());
}

}  // namespace
}  // namespace servicetest
