#pragma once
// One seated passenger's order state machine:
//   0 idle -> 1 calling (picked) -> 2 order taken (attendant at the seat) -> 3 served (serve press)
//   1/2/3 -> 4 expired (order clock below 0); 3 and 4 go back to 0 one second later (ResetObjects).
// The passenger works through foodToOrder one order after another; the list advances only on a serve.
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "service/FoodToOrder.h"
#include "service/OrderType.h"
#include "service/TimeManager.h"

namespace cab {
class AudioSource;
class Canvas;
class Image;
class Text;
class SceneObject;
}  // namespace cab

class CustomerOrderManager;

class CustomerBehavior : public cab::Component {
public:
    int CurrentStateID = 0;
    float TimeToActiveOrderReceivedTrigger = 0;
    bool StartTimer = false;
    bool TimeUp = false;
    int CustomerIndex = 0;
    // Raised with (owner id, food id) when an order expires; shared by all passengers.
    static inline cab::ListenerList<int, int> RemoveOrder;
    // Raised with the passenger and its new state each time it enters another state.
    static inline cab::ListenerList<CustomerBehavior&, int> StateChanged;
    OrderType _orderType = OrderType::Food;
    cab::Ref<CustomerOrderManager> _CustomerOrderManager;
    cab::Ref<cab::Canvas> MyCanvas;
    cab::Ref<cab::Image> PlaceHolder;
    std::vector<FoodToOrder> foodToOrder;
    bool isOrderListCompleted = false;
    cab::Ref<cab::SceneObject> BubblePopUp;  // child 1 holds the ordered item's icon image
    cab::Ref<cab::Text> OrderDisplayPlaceHolder;
    int MyCurrentOrderIndex = 0;
    float OrderExpiryTime = 0;
    cab::Ref<cab::Text> TimeDisplaytextImage;
    TimeManager currentInstance;
    cab::Ref<cab::SceneObject> OrderGeneratedTrigger;
    cab::Ref<cab::SceneObject> OrderReceivedTrigger;
    cab::Ref<cab::SceneObject> Old_Clock;
    cab::Ref<cab::Text> New_Clock;
    cab::Ref<cab::AudioSource> soundToPlay;

    void Start() override;
    void Update() override;

    // Enter state `myid` (1 call, 2 order taken, 3 served, 4 expired).
    void OrderGeneratedFunc(int myid);
    void StartTimerFunc();
    void PlaceOrder();
    void WaitFunc();
    void ActiveOrderReceivedTrigger();
    // The attendant reached the serve trigger; `sound` is the trigger's own audio source.
    void DOPlayerHaveRightOrder(cab::AudioSource* sound);
    // The serve press (bound to the serve button at run time).
    void NewFunc();
    void Off_Bubble();
    void ResetObjects();

    // The order being asked for, or nullptr once the list is complete.
    const FoodToOrder* CurrentOrder() const;
    // A serve press would serve now: the order is taken (state 2) and its item is on the tray.
    bool CanBeServed() const;

    CAB_COMPONENT(CustomerBehavior, cab::Component);

private:
    void SetCanvasShown(bool shown);
    void ShowStatePicture(int id);
    void ExpiryStep(int previousState);
    bool expiryPending_ = false;  // the current expiry has raised its event and scheduled its reset
};
