/*
 * Works out how many screen pixels a canvas unit covers, how large the canvas is in those units,
 * and where it stands among nested canvases. size() divides the screen by scaleFactor(), so a
 * larger factor leaves less room. Nothing is cached: each call reads the current Screen size,
 * settings and parents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace cab {

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1.0f;
    // Blend in log space so that matching halfway between width and height is fair to both.
    float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    float fit = 0;
    if (screenMatchMode == ScreenMatchMode::Expand) {
        fit = std::exp2(std::min(logW, logH));
    } else {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // A 2560x720 screen against 1280x720 gives logs 1 and 0: at m = 0.5 fit is 2^0.5, about
        // 1.41, where Expand takes 2^0 = 1.
        fit = std::exp2(logW + (logH - logW) * m);
    }
    const float text = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0f;
    const float floor = std::isfinite(minScaleFactor) ? minScaleFactor : 0.0f;
    // The floor comes after the text size, so a small textScale cannot push the factor below it.
    return std::max(fit * text, floor);
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        const auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vector2(100, 100);
    }
    const float f = scaleFactor();
    return {static_cast<float>(Screen::width) / f, static_cast<float>(Screen::height) / f};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    // No stop at the first hit: the last canvas found is the topmost.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

Camera* Canvas::eventCamera() const {
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

}  // namespace cab
