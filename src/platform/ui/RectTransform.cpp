/*
 * Resolves anchored rectangles into canvas units, world corners and screen pixels. CanvasFrame
 * does the central work: it recurses up to the root canvas, and each level then derives its frame
 * from its parent's on the way back. GetWorldCorners turns that frame into four points, and
 * ScreenRect bounds those points. Nothing is cached, so each query sees the current anchors,
 * offsets and scales.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace cab {

namespace {

// The frame a root canvas gives its children, in canvas units relative to the canvas's origin
// (the screen's bottom-left corner for overlays, the canvas Transform for world-space canvases).
void RootFrame(const Canvas& canvas, Vector2& origin, Vector2& size) {
    const RectTransform* rt = canvas.GetComponent<RectTransform>();
    size = canvas.size();
    if (canvas.renderMode == RenderMode::WorldSpace) {
        // The origin is the bottom-left corner relative to the pivot: a 200 x 100 canvas with
        // pivot (0.5, 0.5) gives (-100, -50).
        origin = rt ? -rt->pivot * size : -0.5f * size;
        return;
    }
    origin = {0, 0};
}

Canvas* RootCanvasOn(const SceneObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    if (RootCanvasOn(gameObject())) return nullptr;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        // Tested before the canvas, so a root canvas's own RectTransform still counts as a parent.
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
        if (RootCanvasOn(t->gameObject())) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = RootCanvasOn(t->gameObject())) return c;
    return nullptr;
}

bool RectTransform::CanvasFrame(Frame& out, Canvas*& root) const {
    if (Canvas* c = RootCanvasOn(gameObject())) {
        root = c;
        out = Frame{};
        RootFrame(*c, out.origin, out.size);
        return true;
    }
    // The parent's frame: the nearest ancestor with a RectTransform, or a root canvas without one.
    Frame parent;
    bool found = false;
    for (Transform* t = transform().parent(); t && !found; t = t->parent()) {
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) {
            // The nearest RectTransform settles the result: its own call walks the rest of the
            // chain and sets root.
            if (!rt->CanvasFrame(parent, root)) return false;
            found = true;
        } else if (Canvas* c = RootCanvasOn(t->gameObject())) {
            root = c;
            RootFrame(*c, parent.origin, parent.size);
            found = true;
        }
    }
    if (!found) return false;

    Vector2 a0 = anchorMin * parent.size;
    Vector2 a1 = anchorMax * parent.size;
    Vector2 size = (a1 - a0) + sizeDelta;
    // Per axis, with a parent 400 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset:
    // size is 380 and the pivot lands at 200.
    Vector2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    Vector2 k(transform().localScale.x, transform().localScale.y);
    // Scaling happens about the pivot: in that example, a localScale of 0.5 puts the left edge at
    // 200 - 0.5 * 380 * 0.5 = 105. The size is stored unscaled, because children measure their
    // anchors against it and the scale is carried separately.
    out.origin = parent.origin + (pivotAt - pivot * size * k) * parent.scale;
    out.size = size;
    out.scale = parent.scale * k;
    return true;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    // Anchors at one point (what layout groups leave) give the size delta whatever the parent's
    // size: the chain up to the canvas is walked only for stretched anchors or a root canvas.
    if (anchorMin != anchorMax || RootCanvasOn(gameObject())) {
        Frame f;
        Canvas* root = nullptr;
        // Under no canvas the size stays sizeDelta, even with stretched anchors.
        if (CanvasFrame(f, root)) size = f.size;
    }
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

bool RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Frame f;
    Canvas* root = nullptr;
    if (!CanvasFrame(f, root)) return false;
    // Frame sizes are unscaled, so the accumulated scale is applied here.
    Vector2 extent = f.size * f.scale;
    const Vector2 local[4] = {f.origin, f.origin + Vector2(0, extent.y), f.origin + extent,
                              f.origin + Vector2(extent.x, 0)};
    if (root->renderMode == RenderMode::WorldSpace) {
        for (int i = 0; i < 4; ++i) corners[i] = root->transform().TransformPoint(Vector3(local[i], 0));
    } else {
        float s = root->scaleFactor();
        for (int i = 0; i < 4; ++i) corners[i] = Vector3(local[i] * s, 0);
    }
    return true;
}

Rect RectTransform::ScreenRect() const {
    std::array<Vector3, 4> c;
    if (!GetWorldCorners(c)) return {};
    Canvas* root = canvas();
    if (root && root->renderMode == RenderMode::WorldSpace) {
        Camera* cam = root->eventCamera();
        if (!cam) return {};
        for (auto& p : c) {
            p = cam->WorldToScreenPoint(p);
            // One corner at or behind the camera empties the whole rectangle.
            if (p.z <= 0) return {};  // behind the camera: not on screen
        }
    }
    // A projected canvas may be turned or tilted, so the extremes can come from any corner.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    Vector2 parentSize{0, 0};
    Frame f;
    Canvas* root = nullptr;
    if (RectTransform* p = parentRect()) {
        if (p->CanvasFrame(f, root)) parentSize = f.size;
    } else if (Canvas* c = canvas(); c && !RootCanvasOn(gameObject())) {
        RootFrame(*c, f.origin, parentSize);
    }
    // Inverts the size formula in CanvasFrame: 300 wanted across a 400 parent with anchors 0 and 1
    // gives -100. With no parent size found, the size is stored as it is.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

}  // namespace cab
