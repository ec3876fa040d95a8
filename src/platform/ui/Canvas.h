#pragma once
// The root of a UI tree. Overlay canvases cover the screen; world-space canvases are rectangles in
// the 3D scene, positioned by their Transform (and RectTransform size) and seen through a camera.
// The scaler part: with ScaleWithScreenSize, one canvas unit is scaleFactor() screen pixels, chosen
// so the reference resolution fits the screen (blending width and height by matchWidthOrHeight).
// A Canvas below another canvas is laid out as an ordinary rectangle of its parent.
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace cab {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
CAB_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
CAB_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

// How ScaleWithScreenSize fits the reference resolution to the screen: MatchWidthOrHeight blends the
// two by matchWidthOrHeight; Expand scales by the tighter of the two, so the canvas is never smaller
// than the reference in either direction and a layout made for it never runs into itself.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
CAB_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand)

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;     // higher draws on top, and gets clicks first
    Ref<Camera> worldCamera;  // world-space and camera canvases; none: Camera::main()
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
    float constantScale = 1.0f;       // ConstantPixelSize: screen pixels per canvas unit

    // Screen pixels per canvas unit (1 for world-space canvases, whose units are world units).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas() const;
    // The camera a world-space canvas is seen through: worldCamera, else Camera::main().
    Camera* eventCamera() const;

    CAB_COMPONENT(Canvas, Component) {
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("worldCamera", &Canvas::worldCamera);
        t.Field("scaleMode", &Canvas::scaleMode);
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("screenMatchMode", &Canvas::screenMatchMode);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("constantScale", &Canvas::constantScale);
    }
};

}  // namespace cab
