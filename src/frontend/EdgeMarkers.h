#pragma once
// Marks world-space canvases that the camera does not show (a passenger calling from a seat beside
// or behind the camera): a disc at the screen's edge in the canvas's direction, with the canvas's
// first picture in it (the bell of a call, the pad of a taken order), so the player knows where
// to turn. Drawn before the HUD, which stays on top.
#include <vector>

#include "frontend/BubbleLayout.h"
#include "platform/core/MathTypes.h"
#include "platform/engine/World.h"

struct ImDrawList;

namespace cab {
class Camera;
class Canvas;
}  // namespace cab

namespace cab::frontend {

class GpuCache;

// Where the marker of a point at `local` (camera space: +x right, +y up, +z ahead) goes on a view
// of `view` GUI points, kept `inset` inside its edges, in the band [bandTop, bandBottom] of its
// height; false when the point is in view (no marker).
bool EdgeMarkerPlace(Vector3 local, float tanHalfFovY, float aspect, Vector2 view, float inset, float bandTop,
                     float bandBottom, Vector2& out);

// A marker at `at` reaching `reach` from it, moved along its edge (up or down a side, along the
// top or bottom) to the nearest place where it keeps off every panel of the HUD, inside the band
// [bandTop, bandBottom] on a side; `at` itself when it is clear already or no place along the edge is.
Vector2 EdgeMarkerClear(Vector2 at, float reach, Vector2 view, float bandTop, float bandBottom,
                        const std::vector<GuiBox>& panels);

class EdgeMarkers {
public:
    explicit EdgeMarkers(GpuCache& cache) : cache_(cache) {}

    // `view`: the window's size in GUI points; `panels`: the HUD's panels the markers keep off.
    void Draw(const World& world, ImDrawList* dl, Vector2 view, float uiScale,
              const std::vector<GuiBox>& panels);

private:
    struct Marker {
        Vector2 at;
        unsigned texture;
    };
    GpuCache& cache_;
    std::vector<Canvas*> canvases_;  // reused from frame to frame
    std::vector<Marker> markers_;
};

}  // namespace cab::frontend
