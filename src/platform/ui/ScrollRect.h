#pragma once
// A scrolling list: `content` moves inside `viewport` (this object's RectTransform when unset).
// Normalized positions are 0..1: vertical 1 = top, horizontal 0 = left.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace cab {

class ScrollRect final : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;

    // Moves the content by `delta` canvas units (a drag), kept inside the scrollable range.
    void ScrollBy(Vector2 delta);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    CAB_COMPONENT(ScrollRect, Component) {
        t.Field("content", &ScrollRect::content);
        t.Field("viewport", &ScrollRect::viewport);
        t.Field("horizontal", &ScrollRect::horizontal);
        t.Field("vertical", &ScrollRect::vertical);
        t.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                   &ScrollRect::SetVerticalNormalizedPosition, false);
        t.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                   &ScrollRect::SetHorizontalNormalizedPosition, false);
    }

private:
    RectTransform* viewRect() const;
    // How far the content can move on each axis (canvas units, >= 0).
    Vector2 ScrollRange() const;
};

}  // namespace cab
