#pragma once
// A second placement of a UI object for narrow canvases. While its canvas is less than `belowWidth`
// units wide (a small window, or a large text size, leaves fewer units: Canvas::size) the object's
// RectTransform takes these anchors, pivot, position and size; when the canvas widens again it gets
// back the placement it had before. Applied when the object comes live and every Update, so that
// layout groups (LateUpdate) and the picture already see the new place.
#include <array>

#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

namespace cab {

class CompactPlacement final : public Component {
public:
    float belowWidth = 1000;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    // Takes the placement the canvas's width calls for now; true when the object is in its compact one.
    bool Apply();
    bool compact() const { return compact_; }

    CAB_COMPONENT(CompactPlacement, Component) {
        t.Field("belowWidth", &CompactPlacement::belowWidth);
        t.Field("anchorMin", &CompactPlacement::anchorMin);
        t.Field("anchorMax", &CompactPlacement::anchorMax);
        t.Field("pivot", &CompactPlacement::pivot);
        t.Field("anchoredPosition", &CompactPlacement::anchoredPosition);
        t.Field("sizeDelta", &CompactPlacement::sizeDelta);
    }

private:
    bool compact_ = false;
    std::array<Vector2, 5> wide_{};  // the placement to go back to
};

}  // namespace cab
