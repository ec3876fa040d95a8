/*
 * Rebuilds the timeline from nothing on each Draw: both areas are emptied, then filled with new
 * image objects made by Bar. Times are divided by the flight's length, so positions handed to Bar
 * are shares from 0 to 1. The orders take two passes, the first giving each a lane and the second
 * drawing it, because the bar height depends on how many lanes were needed. The second pass also
 * counts the outcomes that the summary text reports.
 */
#include "progression/TimelineView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/engine/World.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "service/FlightTimeline.h"

namespace {

void Clear(cab::SceneObject& area) {
    std::vector<cab::SceneObject*> old;
    // The children are gathered first, since destroying them at once while walking the parent's
    // own list would change that list underfoot.
    for (cab::Transform* t : area.transform().children()) old.push_back(&t->gameObject());
    for (cab::SceneObject* o : old) cab::World::Current().DestroyImmediate(o);
}

// A filled rectangle over the part (x0, y0) - (x1, y1) of `area`, in shares of its size.
void Bar(cab::SceneObject& area, const char* name, float x0, float y0, float x1, float y1, cab::Color c) {
    cab::SceneObject* o = cab::World::Current().CreateObject(name, &area.transform());
    auto* rt = o->AddComponent<cab::RectTransform>();
    // The anchors alone give the rectangle: with sizeDelta and anchoredPosition at zero it spans
    // exactly the space between them and follows the area when that is resized.
    rt->anchorMin = {std::clamp(x0, 0.0f, 1.0f), std::clamp(y0, 0.0f, 1.0f)};
    rt->anchorMax = {std::clamp(x1, 0.0f, 1.0f), std::clamp(y1, 0.0f, 1.0f)};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    auto* img = o->AddComponent<cab::Image>();
    img->color = c;
    img->raycastTarget = false;
}

std::string Clock(float seconds) {
    // Rounds to the nearest second before splitting, so 59.6 becomes 60 and reads "1:00".
    const int s = static_cast<int>(seconds + 0.5f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

void TimelineView::OnEnable() {
    Draw();
}

void TimelineView::Draw(const FlightTimeline* t) {
    if (!t) t = FlightTimeline::instance.Get();
    cab::SceneObject* meter = Meter.Get();
    cab::SceneObject* orders = Orders.Get();
    // Emptied before the check for a timeline, so a missing one leaves blank areas and not the
    // bars of an earlier draw.
    if (meter) Clear(*meter);
    if (orders) Clear(*orders);
    if (!t) return;
    // At least one second, which keeps the divisions below away from zero.
    const float length = std::max(t->elapsed, 1.0f);

    // The meter: each column the mean of the samples it covers.
    const size_t n = t->satisfaction.size();
    if (meter && n > 0) {
        const size_t columns = std::min(n, static_cast<size_t>(std::max(maxColumns, 1)));
        for (size_t c = 0; c < columns; ++c) {
            // Integer shares spread the samples without gaps or repeats: 100 samples in 75 columns
            // put sample 0 in column 0 and samples 2 and 3 in column 2. The lower limit of from +
            // 1 keeps the divisor of the mean above zero.
            const size_t from = c * n / columns, to = std::max((c + 1) * n / columns, from + 1);
            float sum = 0;
            for (size_t k = from; k < to; ++k) sum += t->satisfaction[k];
            const float value = sum / static_cast<float>(to - from);
            const float x0 = static_cast<float>(c) / static_cast<float>(columns);
            const float x1 = static_cast<float>(c + 1) / static_cast<float>(columns);
            // Leaves 15% of the column's width as a gap, and gives a zero value a sliver of height
            // so that it can still be seen.
            Bar(*meter, "Column", x0, 0, x1 - 0.15f / static_cast<float>(columns), std::max(value, 0.01f),
                meterColor);
        }
    }

    // The orders, each in the first lane free at its call.
    int served = 0, expired = 0;
    if (orders) {
        std::vector<float> laneEnds;
        std::vector<int> laneOf;
        for (const TimelineOrder& o : t->orders) {
            const float end = o.ended >= 0 ? o.ended : length;
            size_t lane = 0;
            while (lane < laneEnds.size() && laneEnds[lane] > o.called) ++lane;
            if (lane == laneEnds.size()) laneEnds.push_back(0);
            // The padding equals the minimum bar width used below (0.004 of the length), so a very
            // short order widened to that minimum still ends before the next bar in its lane.
            laneEnds[lane] = end + length * 0.004f;
            laneOf.push_back(static_cast<int>(lane));
        }
        const int lanes = std::clamp(static_cast<int>(laneEnds.size()), 1, std::max(maxLanes, 1));
        // Sized for four lanes or more, so a lone lane gets a height of 0.25 and a bar of 0.18,
        // not the whole area.
        const float h = 1.0f / static_cast<float>(std::max(lanes, 4));
        for (size_t i = 0; i < t->orders.size(); ++i) {
            const TimelineOrder& o = t->orders[i];
            // Lanes beyond the limit wrap round: with eight rows, lane 8 is drawn in row 0.
            const int lane = laneOf[i] % lanes;
            const float top = 1.0f - h * static_cast<float>(lane), bottom = top - h * 0.72f;
            const float end = o.ended >= 0 ? o.ended : length;
            const float x0 = o.called / length, x1 = std::max(end / length, x0 + 0.004f);
            // An order that was never taken counts as taken at its end, so its whole bar is drawn
            // in the dimmer shade.
            const float taken = o.taken >= 0 ? o.taken / length : x1;
            const cab::Color done = o.outcome == TimelineOrder::Served    ? servedColor
                                    : o.outcome == TimelineOrder::Expired ? expiredColor
                                                                          : waitingColor;
            served += o.outcome == TimelineOrder::Served;
            expired += o.outcome == TimelineOrder::Expired;
            cab::Color light = done;
            light.a *= calledShade;
            if (taken > x0) Bar(*orders, "Called", x0, bottom, std::min(taken, x1), top, light);
            if (x1 > taken) Bar(*orders, "Order", taken, bottom, x1, top, done);
            // The moment it ended, marked at the bar's end, so a short one still shows its outcome.
            Bar(*orders, "End", x1 - 0.004f, bottom, x1, top, done);
        }
    }
    if (cab::Text* end = EndTime.Get()) end->text = Clock(t->elapsed);
    if (cab::Text* summary = Summary.Get()) {
        const int total = static_cast<int>(t->orders.size());
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d order%s: %d served, %d expired", total, total == 1 ? "" : "s",
                      served, expired);
        summary->text = buf;
    }
}
