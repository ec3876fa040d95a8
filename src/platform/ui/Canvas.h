#pragma once
// The root of a UI tree. Overlay canvases cover the screen; world-space canvases are rectangles in
// the 3D scene, positioned by their Transform (and RectTransform size) and seen through a camera.
// The scaler part: with ScaleWithScreenSize, one canvas unit is scaleFactor() screen pixels, chosen
// so the reference resolution fits the screen (blending width and height by matchWidthOrHeight),
// times the player's text size (textScale), and never below minScaleFactor. A larger factor leaves
// fewer canvas units on the same screen: layouts that must reflow for it read size().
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
    // ScaleWithScreenSize: never fewer screen pixels per unit than this (0: no floor). A canvas whose
    // smallest text is N units keeps it at least N * minScaleFactor pixels high on small screens.
    float minScaleFactor = 0;

    // The player's text size, shared by every ScaleWithScreenSize canvas: 1 as made, 1.5 draws the
    // whole UI half as large again. Values that are not a positive number count as 1.
    static inline float textScale = 1.0f;

    // Screen pixels per canvas unit (1 for world-space canvases, whose units are world units).
    float scaleFactor() const;
    // The canvas's own size in its units: the screen over scaleFactor() for overlays, the
    // RectTransform's size for world-space canvases.
    Vector2 size() const;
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
        t.Field("minScaleFactor", &Canvas::minScaleFactor);
    }
};

}  // namespace cab
