/*
 * Records a flight as satisfaction samples and order records, both timed by elapsed. Update
 * advances that clock and samples the meter, while Note, subscribed to StateChanged only while
 * enabled, opens a record on a call and closes it on serve or expiry.
 */
#include "service/FlightTimeline.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "service/CustomerBehavior.h"
#include "service/PSMeterManagement.h"

void FlightTimeline::Awake() {
    instance = this;
}

void FlightTimeline::OnDestroy() {
    if (instance == this) instance.Reset();
}

void FlightTimeline::OnEnable() {
    if (listener_ < 0)
        listener_ =
            CustomerBehavior::StateChanged.Add([this](CustomerBehavior& c, int state) { Note(c, state); });
}

void FlightTimeline::OnDisable() {
    if (listener_ >= 0) CustomerBehavior::StateChanged.Remove(listener_);
    listener_ = -1;
}

void FlightTimeline::Sample() {
    const PSMeterManagement* meter = PSMeterManagement::instance.Get();
    satisfaction.push_back(meter ? std::clamp(meter->Satisfaction(), 0.0f, 1.0f) : 0.0f);
}

void FlightTimeline::Update() {
    if (satisfaction.empty()) Sample();  // the meter as the flight starts
    // A sampleEvery of 0 or less would keep the loop below from ending.
    if (cab::Time::deltaTime <= 0 || sampleEvery <= 0) return;
    // A long frame catches up: with one sample stored, an interval of 1 and elapsed reaching 2.1,
    // two are added, both with the present meter value.
    elapsed += cab::Time::deltaTime;
    while (static_cast<float>(satisfaction.size()) * sampleEvery <= elapsed) Sample();
}

void FlightTimeline::Note(const CustomerBehavior& passenger, int state) {
    auto it = open_.find(&passenger);
    // open_ holds indices because push_back may move the records.
    TimelineOrder* open = it != open_.end() && it->second < orders.size() ? &orders[it->second] : nullptr;
    switch (state) {
        case 1: {
            if (open) open_.erase(it);  // a new call: the one before is over, whatever it was
            TimelineOrder o;
            const FoodToOrder* item = passenger.CurrentOrder();
            o.item = item ? item->OrderItem : "";
            o.passenger = passenger.CustomerIndex;
            o.called = elapsed;
            orders.push_back(std::move(o));
            open_[&passenger] = orders.size() - 1;
            break;
        }
        case 2:
            if (open && open->taken < 0) open->taken = elapsed;
            break;
        case 3:
        case 4:
            // Once closed, a record ignores further endings until the passenger calls again.
            if (!open) break;
            open->ended = elapsed;
            open->outcome = state == 3 ? TimelineOrder::Served : TimelineOrder::Expired;
            open_.erase(it);
            break;
        default:
            break;
    }
}
