#pragma once
// The rectangle of a UI object, relative to its parent's rectangle, as the engines game developers
// know it: anchors (fractions of the parent's rectangle), a pivot (fraction of its own), the
// pivot's offset from the anchors and the size beyond the anchors' span. Added to UI objects next
// to their Transform; the Transform's localScale.xy scales the rectangle about its pivot.
// The rectangles chain up to the nearest root Canvas (see Canvas.h); objects on the way without a
// RectTransform pass their parent's rectangle through unchanged.
#include <array>

#include "platform/core/MathTypes.h"
#include "platform/core/Rect.h"
#include "platform/scene/Component.h"

namespace cab {

class Canvas;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own space, relative to the pivot (x = -pivot.x * width, ...).
    Rect rect() const;
    // The rectangle in screen pixels, origin bottom-left (the bounding box of the projected corners
    // for a world-space canvas). A zero rect when the object is under no Canvas.
    Rect ScreenRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right: screen pixels (z = 0) under an overlay
    // canvas, world units under a world-space canvas. False when under no Canvas.
    bool GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The nearest root canvas above (or on) this object; nullptr when none.
    Canvas* canvas() const;
    // The parent's RectTransform (skipping objects without one), nullptr at the canvas.
    RectTransform* parentRect() const;

    // Places the rectangle at `r`, given in the parent's rectangle space with the origin at the
    // parent's TOP-LEFT corner and y growing downwards (what layout groups compute): anchors go to
    // the top-left corner and the size is set, the pivot is kept.
    void PlaceFromTopLeft(Rect r) {
        anchorMin = anchorMax = {0, 1};
        sizeDelta = {r.width, r.height};
        anchoredPosition = {r.x + pivot.x * r.width, -(r.y + (1 - pivot.y) * r.height)};
    }
    void SetSizeWithCurrentAnchors(Vector2 size);

    CAB_COMPONENT(RectTransform, Component) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    // This rectangle's bottom-left corner and size in the root canvas's units, and the accumulated scale.
    struct Frame {
        Vector2 origin{0, 0};
        Vector2 size{0, 0};
        Vector2 scale{1, 1};
    };
    bool CanvasFrame(Frame& out, Canvas*& root) const;
    friend class Canvas;
};

}  // namespace cab
