#pragma once
// Draws the retained widget model (Canvas trees of Images and Texts) into an ImGui draw list, as the
// HUD over the 3D view: world-space canvases first (far to near, projected through their camera so
// they follow their objects, and turned to face it), then overlay canvases by sortingOrder, each tree depth
// first in sibling order. A ScrollRect clips its content to its viewport. What was drawn where is kept as the
// hit list the pointer uses, so clicks land on exactly what the player sees.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/BubbleLayout.h"
#include "frontend/DrawBatcher.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Selectable.h"

struct ImDrawList;
struct ImFont;

namespace cab {
class Canvas;
class Camera;
}  // namespace cab

namespace cab::frontend {

class GpuCache;
class PlainFill;

// Screen pixels (bottom-left origin, Screen::height tall) to GUI points (top-left, y down).
struct GuiSpace {
    float screenHeight = 720;
    float pixelsPerPoint = 1;
    Vector2 ToGui(Vector2 screen) const {
        return {screen.x / pixelsPerPoint, (screenHeight - screen.y) / pixelsPerPoint};
    }
    Vector2 ToScreen(Vector2 gui) const {
        return {gui.x * pixelsPerPoint, screenHeight - gui.y * pixelsPerPoint};
    }
};

struct UiLinkArea {
    std::string name;
    Vector2 min, max;  // GUI points
};

// One drawn graphic that can take the pointer (raycastTarget), topmost last in the list.
struct UiHit {
    Ref<SceneObject> object;
    std::array<Vector2, 4> quad;  // GUI points: bottom-left, top-left, top-right, bottom-right
    Vector2 clipMin, clipMax;     // GUI points
    std::vector<UiLinkArea> links;

    bool Contains(Vector2 gui) const;
};

// What the pointer is over and holding, for the press and hover tints.
struct UiPointerState {
    Ref<Selectable> hovered;
    Ref<Selectable> pressed;
    Ref<Selectable> focused;  // the keyboard's (EventSystem), drawn with a ring
};

using FontSource = std::function<ImFont*(float pixels, bool bold)>;

// World-space canvases (the passengers' bubbles) are drawn facing the camera at their own place and
// size: the follow camera swings round the attendant, and a bubble seen edge-on cannot be read.
// This takes a point of the canvas as placed in the world to the same point of the turned canvas.
Matrix4 FacingCamera(const Canvas& canvas, const Camera& camera);

class UiRenderer {
public:
    UiRenderer(GpuCache& cache, FontSource fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const World& world, ImDrawList* drawList, const GuiSpace& space, const UiPointerState& pointer,
              std::vector<UiHit>& hits);

    // The bubbles of the last picture where they were drawn (GUI points), with their opacity.
    struct DrawnBubble {
        const Canvas* canvas;
        GuiBox box;
        float alpha;
    };
    const std::vector<DrawnBubble>& LastBubbles() const { return lastBubbles_; }
    // The HUD's panels of the last picture that had world-space canvases (GUI points): what the
    // bubbles, and the edge markers, keep off.
    const std::vector<GuiBox>& LastPanels() const { return lastPanels_; }

    // No label's text is drawn smaller than this many screen pixels (a line's font size).
    static constexpr float kMinTextPixels = 12;
    // The smallest text of the last picture in screen pixels; 0 when it had none.
    float SmallestTextLastDrawn() const { return smallestText_; }
    // The labels of the last picture: where their text was drawn (GUI points, inside what clips
    // it; labels clipped away entirely are left out) and its smallest size in screen pixels.
    struct DrawnText {
        const SceneObject* label;
        const Canvas* canvas;
        GuiBox box;
        float pixels;
    };
    const std::vector<DrawnText>& LastTexts() const { return lastTexts_; }
    // How the last picture's commands were put together.
    const BatchStats& LastBatch() const { return lastBatch_; }

private:
    struct Context;
    void DrawObject(Context& ctx, SceneObject& o, Vector2 clipMin, Vector2 clipMax);
    // Where each world-space canvas (farthest first) is drawn: kept readable by BubbleLayout.
    template <class EventCamera>
    std::vector<BubblePlace> PlaceBubbles(const std::vector<std::pair<float, Canvas*>>& farFirst,
                                          const std::vector<Canvas*>& overlays, const GuiSpace& space,
                                          EventCamera&& eventCamera);
    void DrawFocusRing(Context& ctx, const std::array<Vector2, 4>& quad, Vector2 clipMin, Vector2 clipMax);

    GpuCache& cache_;
    FontSource fonts_;
    std::unique_ptr<PlainFill> plain_;
    std::vector<DrawnBubble> lastBubbles_;
    std::vector<GuiBox> lastPanels_;
    std::vector<DrawnText> lastTexts_;
    float smallestText_ = 0;
    BatchStats lastBatch_;
};

}  // namespace cab::frontend
