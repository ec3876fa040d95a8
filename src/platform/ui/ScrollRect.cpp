#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputRecord.h"
#include "platform/scene/SceneObject.h"

namespace cab {

// The content is taken as hanging from the viewport's top-left corner: moving it up (positive y)
// shows what lies further down, moving it left (negative x) shows what lies further right.

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::ScrollRange() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return {0, 0};
    Vector2 cs = c->rect().size(), vs = v->rect().size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

void ScrollRect::ScrollBy(Vector2 delta) {
    // Noted as where the list ends up: how far a drag moves it depends on the screen's size.
    const bool noting = InputRecord::Listening();
    {
        InputRecord::Quiet quiet;
        Vector2 range = ScrollRange();
        if (horizontal && range.x > 0)
            SetHorizontalNormalizedPosition(horizontalNormalizedPosition() - delta.x / range.x);
        if (vertical && range.y > 0)
            SetVerticalNormalizedPosition(verticalNormalizedPosition() - delta.y / range.y);
    }
    if (noting)
        InputRecord::NoteOn(
            "scroll", gameObject(),
            {{"to", Json::array({horizontalNormalizedPosition(), verticalNormalizedPosition()})}});
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    float range = ScrollRange().y;
    if (!c || range <= 0) return 1.0f;
    return std::clamp(1.0f - c->anchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c || std::isnan(v)) return;
    c->anchoredPosition.y = (1.0f - std::clamp(v, 0.0f, 1.0f)) * ScrollRange().y;
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* c = content.Get();
    float range = ScrollRange().x;
    if (!c || range <= 0) return 0.0f;
    return std::clamp(-c->anchoredPosition.x / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c || std::isnan(v)) return;
    c->anchoredPosition.x = -std::clamp(v, 0.0f, 1.0f) * ScrollRange().x;
}

}  // namespace cab
