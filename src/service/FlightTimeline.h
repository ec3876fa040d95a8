#pragma once
// What the flight was like, kept while it is flown for the result's timeline: the satisfaction
// meter once every `sampleEvery` seconds of flight time, and every order from the passenger's call
// (through the attendant taking it) to its serve or its expiry. Flight time is game time: it stands
// while the briefing, the pause or a result panel stops the game.
#include <map>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class CustomerBehavior;
class PSMeterManagement;

struct TimelineOrder {
    enum Outcome { Waiting = 0, Served = 1, Expired = 2 };
    std::string item;
    int passenger = 0;  // the passenger's index in the flight
    float called = 0;   // seconds into the flight
    float taken = -1;   // the attendant took it; -1: never
    float ended = -1;   // served or expired; -1: still waiting when the flight ended
    int outcome = Waiting;

    CAB_RECORD(TimelineOrder) {
        t.Field("item", &TimelineOrder::item);
        t.Field("passenger", &TimelineOrder::passenger);
        t.Field("called", &TimelineOrder::called);
        t.Field("taken", &TimelineOrder::taken);
        t.Field("ended", &TimelineOrder::ended);
        t.Field("outcome", &TimelineOrder::outcome);
    }
};

class FlightTimeline : public cab::Component {
public:
    static inline cab::Ref<FlightTimeline> instance;
    float sampleEvery = 1.0f;
    float elapsed = 0;                  // flight seconds so far
    std::vector<float> satisfaction;    // sample k at k * sampleEvery seconds, 0..1
    std::vector<TimelineOrder> orders;  // in the order called

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // A passenger entered `state` (1 calling, 2 taken, 3 served, 4 expired).
    void Note(const CustomerBehavior& passenger, int state);

    CAB_COMPONENT(FlightTimeline, cab::Component) {
        t.Field("sampleEvery", &FlightTimeline::sampleEvery);
        t.Field("elapsed", &FlightTimeline::elapsed);
        t.Field("satisfaction", &FlightTimeline::satisfaction);
        t.Field("orders", &FlightTimeline::orders);
    }

private:
    void Sample();
    int listener_ = -1;
    std::map<const CustomerBehavior*, size_t> open_;  // each passenger's order not yet over
};
