#include "service/CustomerBehavior.h"

#include <string>

#include "foundation/AudioManager.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/Inventory_Icons.h"
#include "galley/ItemPrepareManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Game_Reward.h"
#include "progression/ObjectiveManager.h"
#include "service/CustomerOrderManager.h"
#include "service/ItemId.h"
#include "service/ItemToOrder.h"
#include "service/PSMeterManagement.h"
#include "service/PlayerOrderManagement.h"
#include "service/UI_Manager_Test.h"
#include "service/UiReference.h"
#include "state/ConstantClass.h"

void CustomerBehavior::Reflect(cab::TypeBuilder<CustomerBehavior>& t) {
    t.Field("CurrentStateID", &CustomerBehavior::CurrentStateID);
    t.Field("TimeToActiveOrderReceivedTrigger", &CustomerBehavior::TimeToActiveOrderReceivedTrigger);
    t.Field("StartTimer", &CustomerBehavior::StartTimer);
    t.Field("TimeUp", &CustomerBehavior::TimeUp);
    t.Field("CustomerIndex", &CustomerBehavior::CustomerIndex);
    t.Field("_orderType", &CustomerBehavior::_orderType);
    t.Field("_CustomerOrderManager", &CustomerBehavior::_CustomerOrderManager);
    t.Field("MyCanvas", &CustomerBehavior::MyCanvas);
    t.Field("PlaceHolder", &CustomerBehavior::PlaceHolder);
    t.Field("foodToOrder", &CustomerBehavior::foodToOrder);
    t.Field("isOrderListCompleted", &CustomerBehavior::isOrderListCompleted);
    t.Field("BubblePopUp", &CustomerBehavior::BubblePopUp);
    t.Field("OrderDisplayPlaceHolder", &CustomerBehavior::OrderDisplayPlaceHolder);
    t.Field("MyCurrentOrderIndex", &CustomerBehavior::MyCurrentOrderIndex);
    t.Field("OrderExpiryTime", &CustomerBehavior::OrderExpiryTime);
    t.Field("TimeDisplaytextImage", &CustomerBehavior::TimeDisplaytextImage);
    t.Field("currentInstance", &CustomerBehavior::currentInstance);
    t.Field("OrderGeneratedTrigger", &CustomerBehavior::OrderGeneratedTrigger);
    t.Field("OrderReceivedTrigger", &CustomerBehavior::OrderReceivedTrigger);
    t.Field("Old_Clock", &CustomerBehavior::Old_Clock);
    t.Field("New_Clock", &CustomerBehavior::New_Clock);
    t.Field("soundToPlay", &CustomerBehavior::soundToPlay);
    t.Method("OrderGeneratedFunc", &CustomerBehavior::OrderGeneratedFunc);
    t.Method("StartTimerFunc", &CustomerBehavior::StartTimerFunc);
    t.Method("PlaceOrder", &CustomerBehavior::PlaceOrder);
    t.Method("WaitFunc", &CustomerBehavior::WaitFunc);
    t.Method("ActiveOrderReceivedTrigger", &CustomerBehavior::ActiveOrderReceivedTrigger);
    t.Method("DOPlayerHaveRightOrder", &CustomerBehavior::DOPlayerHaveRightOrder);
    t.Method("NewFunc", &CustomerBehavior::NewFunc);
    t.Method("Off_Bubble", &CustomerBehavior::Off_Bubble);
    t.Method("ResetObjects", &CustomerBehavior::ResetObjects);
}

namespace {
constexpr float kServedMeterStep = 1.0f;
constexpr float kExpiredMeterStep = -0.04f;
constexpr float kResetDelay = 1.0f;
constexpr const char* kReset = "ResetObjects";

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->Play(name);
}

void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

const FoodToOrder* CustomerBehavior::CurrentOrder() const {
    if (MyCurrentOrderIndex < 0 || MyCurrentOrderIndex >= static_cast<int>(foodToOrder.size()))
        return nullptr;
    return &foodToOrder[MyCurrentOrderIndex];
}

void CustomerBehavior::SetCanvasShown(bool shown) {
    cab::Canvas* canvas = MyCanvas.Get();
    if (!canvas) return;
    // The status display is normally its own child object; a canvas on the passenger itself is
    // switched as a component so the passenger keeps running.
    if (&canvas->gameObject() == &gameObject())
        canvas->SetEnabled(shown);
    else
        canvas->gameObject().SetActive(shown);
}

void CustomerBehavior::Start() {
    MyCurrentOrderIndex = 0;
    CurrentStateID = 0;
    SetCanvasShown(false);
    currentInstance = TimeManager{};
}

void CustomerBehavior::Update() {
    if (!StartTimer) return;
    currentInstance.TimerFunc();
    if (currentInstance.timer < 0) OrderGeneratedFunc(4);
}

void CustomerBehavior::OrderGeneratedFunc(int myid) {
    const int previousState = CurrentStateID;
    SetCanvasShown(true);
    if (cab::Image* picture = PlaceHolder.Get()) picture->gameObject().SetActive(true);
    CurrentStateID = myid;
    UI_Manager_Test* ui = UI_Manager_Test::instance.Get();
    switch (myid) {
        case 1:
            SetActive(OrderGeneratedTrigger, true);
            PlaySound("Buzzer");
            if (ui) ui->SetNewOrderGenerationNotification(true);
            break;
        case 2:
            PlaceOrder();
            if (ui) {
                ui->SetNewOrderGenerationNotification(false);
                ui->SetPendingOrderNotification(true);
            }
            break;
        case 3:
            // A served order is done: its clock stops where it was (the reward has read it), so it
            // cannot run out in the second before the reset and undo the serve.
            StartTimer = false;
            if (ui) ui->WithdrawServe(this);
            if (PSMeterManagement* meter = PSMeterManagement::instance.Get())
                meter->UpdateMeter(kServedMeterStep);
            if (ui) ui->SetPendingOrderNotification(false);
            if (Game_Reward* reward = Game_Reward::instance.Get()) reward->IncreaseExp();
            Invoke(kReset, kResetDelay);
            break;
        case 4:
            ExpiryStep(previousState);
            break;
        default:
            break;
    }
    ShowStatePicture(myid);
    if (previousState != myid) StateChanged.Invoke(*this, myid);
}

// The clock runs on below 0 until the reset one second later, so this step comes back every frame of
// that second. The meter moves every time (that second's total is part of the game's balance); the
// panel is told once and one reset is scheduled per expiry, so a late reset cannot wipe a new call.
// Frames in which game time stands still (paused, a result panel up) are not part of that second: the
// reset waits for game time, and the meter must not drain while the game stands.
void CustomerBehavior::ExpiryStep(int previousState) {
    if (cab::Time::deltaTime > 0)
        if (PSMeterManagement* meter = PSMeterManagement::instance.Get())
            meter->UpdateMeter(kExpiredMeterStep);
    if (expiryPending_) return;
    expiryPending_ = true;
    // The call or the order is over: the counters drop it, its order can no longer be taken or
    // served, and the serve button goes if it was on offer for it.
    if (UI_Manager_Test* ui = UI_Manager_Test::instance.Get()) {
        if (previousState == 1) ui->SetNewOrderGenerationNotification(false);
        if (previousState == 2) ui->SetPendingOrderNotification(false);
        ui->WithdrawServe(this);
    }
    SetActive(OrderGeneratedTrigger, false);
    if (!RemoveOrder.empty()) {
        if (const FoodToOrder* order = CurrentOrder())
            RemoveOrder.Invoke(CustomerIndex, order->FoodId);
        else
            cab::Debug::LogWarning(gameObject().name +
                                   ": an order clock ran out with the order list complete");
    }
    // A serve's reset already on its way ends this expiry too.
    if (!IsInvoking(kReset)) Invoke(kReset, kResetDelay);
}

void CustomerBehavior::ShowStatePicture(int id) {
    cab::Image* picture = PlaceHolder.Get();
    CustomerOrderManager* manager = _CustomerOrderManager.Get();
    if (!picture || !manager) return;
    if (id < 0 || id >= static_cast<int>(manager->customerStates.size())) {
        cab::Debug::LogError(gameObject().name + ": no state picture for state " + std::to_string(id));
        return;
    }
    picture->sprite = manager->customerStates[id].stateImage;
    picture->SetNativeSize();
}

void CustomerBehavior::StartTimerFunc() {
    currentInstance.DisplayGameTimetxt = TimeDisplaytextImage;
    StartTimer = true;
    currentInstance.timer = OrderExpiryTime;
    // The call happens after this frame's clock steps: show the full time from this frame on,
    // not the label's old text.
    currentInstance.Redraw();
}

void CustomerBehavior::PlaceOrder() {
    SetActive(BubblePopUp, true);
    SetActive(Old_Clock, false);
    currentInstance.DisplayGameTimetxt = New_Clock;
    if (StartTimer) currentInstance.Redraw();
    const FoodToOrder* order = CurrentOrder();
    if (!order) return;
    if (cab::Text* dialogue = OrderDisplayPlaceHolder.Get()) dialogue->text = order->Dialogue;
    if (cab::SceneObject* bubble = BubblePopUp.Get()) {
        cab::Transform* iconHolder = bubble->transform().GetChild(1);
        cab::Image* icon = iconHolder ? iconHolder->gameObject().GetComponent<cab::Image>() : nullptr;
        Inventory_Icons* icons = Inventory_Icons::Instance.Get();
        if (icon && icons && icons->Passengers_Icon) {
            const auto& list = icons->Passengers_Icon->itemList;
            if (order->FoodId >= 0 && order->FoodId < static_cast<int>(list.size()))
                icon->sprite = list[order->FoodId].Icon;
            else
                cab::Debug::LogError(gameObject().name + ": no passenger icon for food id " +
                                     std::to_string(order->FoodId));
        }
    }
    if (PlayerOrderManagement* player = PlayerOrderManagement::instance.Get())
        player->AddFoodIndex(order->FoodId, order->OrderItem, CustomerIndex, currentInstance.timer);
    WaitFunc();
}

void CustomerBehavior::WaitFunc() {
    // In the tutorial the scene's own bindings arm the serve trigger.
    if (!ConstantClass::isTutorial) Invoke("ActiveOrderReceivedTrigger", TimeToActiveOrderReceivedTrigger);
}

void CustomerBehavior::ActiveOrderReceivedTrigger() {
    SetActive(OrderReceivedTrigger, true);
}

bool CustomerBehavior::CanBeServed() const {
    const FoodToOrder* order = CurrentOrder();
    if (CurrentStateID != 2 || !order) return false;
    PlayerOrderManagement* player = PlayerOrderManagement::instance.Get();
    const FoodProduct* product = player ? player->Product(order->FoodId) : nullptr;
    return product && product->HasProduct;
}

void CustomerBehavior::DOPlayerHaveRightOrder(cab::AudioSource* sound) {
    // Only a passenger waiting for an item she carries: not while calling, nor in the second after
    // a serve or an expiry, when the current order is already the next one or the expired one.
    if (!CanBeServed()) return;
    UI_Manager_Test* ui = UI_Manager_Test::instance.Get();
    if (!ui) return;
    ui->OfferServe(*this);
    soundToPlay = sound;
}

void CustomerBehavior::NewFunc() {
    const FoodToOrder* order = CurrentOrder();
    if (!order) {
        cab::Debug::LogWarning(gameObject().name + ": serve pressed with the order list complete; ignored");
        return;
    }
    if (!CanBeServed()) {
        // A press that outlived its offer (the order ran out, the item left the tray).
        cab::Debug::LogWarning(gameObject().name + ": serve pressed with nothing to serve (state " +
                               std::to_string(CurrentStateID) + "); ignored");
        if (UI_Manager_Test* ui = UI_Manager_Test::instance.Get()) ui->WithdrawServe(this);
        return;
    }
    const int foodId = order->FoodId;
    PlaySound("ButtonClick");
    if (cab::AudioSource* thanks = soundToPlay.Get()) thanks->Play();
    PlayerOrderManagement* player = PlayerOrderManagement::instance.Get();
    if (player) player->UpdatePlayerTrayList(foodId, false);
    // The served unit leaves the galley queue too, so its tray slot is free for the next order.
    if (ItemPrepareManager* galley = ItemPrepareManager::instance.Get())
        if (GeneratePrepareListUI* queue = galley->UI.Get()) queue->UnitServed(foodId);
    if (UiReference* list = UiReference::instance.Get()) {
        // Every line of this item goes, whoever ordered it; slots stay, emptied.
        for (auto& line : list->ordersList) {
            cab::SceneObject* o = line.Get();
            if (!o) continue;
            ItemId* id = o->GetComponent<ItemId>();
            if (id && id->id == foodId) {
                cab::Destroy(o);
                line.Reset();
            }
        }
    }
    // This order's own row goes, found by owner and item as an expiry finds it. The item's latest
    // row alone is not enough: with two passengers waiting for the same item it may be the other
    // passenger's row, and this one would stay on the pad after the serve.
    if (player) player->RemoveFromOrderPanel(CustomerIndex, foodId);
    if (FoodProduct* product = player ? player->Product(foodId) : nullptr) {
        cab::SceneObject* row = product->ItemInList.Get();
        ItemToOrder* owner = row ? row->GetComponent<ItemToOrder>() : nullptr;
        if (row && !owner) cab::Destroy(row);  // a row that names no owner: the latest goes
        if (!owner || owner->MyOwner == CustomerIndex) product->ItemInList.Reset();
    }
    if (Game_Reward* reward = Game_Reward::instance.Get()) reward->GiveReward(currentInstance.timer);
    MyCurrentOrderIndex += 1;
    if (MyCurrentOrderIndex == static_cast<int>(foodToOrder.size())) isOrderListCompleted = true;
    // After the list has moved on, so that the objectives see whether this was the level's last order.
    if (ObjectiveManager* objectives = ObjectiveManager::instance.Get()) objectives->CheckObjectiveStatus();
    OrderGeneratedFunc(3);
    // The served passenger's words go at once, so they never stand among the bubbles still waiting.
    SetActive(BubblePopUp, false);
    Invoke("Off_Bubble", 1.0f);
}

void CustomerBehavior::Off_Bubble() {
    SetActive(Old_Clock, true);
    SetActive(BubblePopUp, false);
}

void CustomerBehavior::ResetObjects() {
    StartTimer = false;
    currentInstance.timer = 0;
    CurrentStateID = 0;
    expiryPending_ = false;
    SetCanvasShown(false);
    SetActive(OrderReceivedTrigger, false);
    if (cab::SceneObject* trigger = OrderGeneratedTrigger.Get(); trigger && trigger->activeSelf())
        trigger->SetActive(false);
}
