#pragma once
// The flight's timeline on its result: the satisfaction meter over the flight as columns in
// `Meter`, and every order as a bar in `Orders`, from the call to the serve or the expiry, in its
// outcome's colour (the part before the attendant took it dimmer, `calledShade` of its opacity),
// in lanes so that no two bars overlap. Drawn each time the panel opens, from the FlightTimeline,
// with bars placed by anchors so they fit any size.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

class FlightTimeline;

class TimelineView : public cab::Component {
public:
    cab::Ref<cab::SceneObject> Meter;
    cab::Ref<cab::SceneObject> Orders;
    cab::Ref<cab::Text> EndTime;  // the flight's length, under the right end
    cab::Ref<cab::Text> Summary;  // "5 orders: 4 served, 1 expired"
    cab::Color meterColor{0.30f, 0.78f, 0.40f, 0.9f};
    float calledShade = 0.45f;
    cab::Color servedColor{0.30f, 0.78f, 0.40f, 1.0f};
    cab::Color expiredColor{0.90f, 0.26f, 0.22f, 1.0f};
    cab::Color waitingColor{0.98f, 0.78f, 0.22f, 1.0f};  // still waiting when the flight ended
    int maxColumns = 75;
    int maxLanes = 8;

    void OnEnable() override;
    // Draws the timeline of `t` (none: of the flight's).
    void Draw(const FlightTimeline* t = nullptr);

    CAB_COMPONENT(TimelineView, cab::Component) {
        t.Field("Meter", &TimelineView::Meter);
        t.Field("Orders", &TimelineView::Orders);
        t.Field("EndTime", &TimelineView::EndTime);
        t.Field("Summary", &TimelineView::Summary);
        t.Field("meterColor", &TimelineView::meterColor);
        t.Field("calledShade", &TimelineView::calledShade);
        t.Field("servedColor", &TimelineView::servedColor);
        t.Field("expiredColor", &TimelineView::expiredColor);
        t.Field("waitingColor", &TimelineView::waitingColor);
        t.Field("maxColumns", &TimelineView::maxColumns);
        t.Field("maxLanes", &TimelineView::maxLanes);
    }
};
