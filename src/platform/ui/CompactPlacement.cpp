/*
 * Switches a RectTransform between two placements as the canvas width crosses belowWidth, keeping
 * the wide one in wide_ meanwhile.
 */
#include "platform/ui/CompactPlacement.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cab {

bool CompactPlacement::Apply() {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return compact_;
    const bool narrow = canvas->size().x < belowWidth;
    // Only a crossing writes: saving again while compact would overwrite wide_ with the compact
    // values.
    if (narrow == compact_) return compact_;
    if (narrow) {
        wide_ = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
    } else {
        // Indexes follow the order in which the narrow branch filled wide_.
        rt->anchorMin = wide_[0];
        rt->anchorMax = wide_[1];
        rt->pivot = wide_[2];
        rt->anchoredPosition = wide_[3];
        rt->sizeDelta = wide_[4];
    }
    compact_ = narrow;
    return compact_;
}

}  // namespace cab
