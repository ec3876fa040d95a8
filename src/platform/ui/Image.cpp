/*
 * Keeps an image's fill fraction within range and fits its rectangle to its sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace cab {

void Image::SetFillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors equal, sizeDelta alone is the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size();
}

}  // namespace cab
