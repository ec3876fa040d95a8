#pragma once
// Keeps the passengers' bubbles (world-space canvases) readable on screen: each stays inside the
// safe area, off the HUD's panels, and clear of the bubbles nearer the camera, moved as little as
// it takes (a crowded row stacks upwards); one that finds no free place is drawn faded.
#include <vector>

#include "platform/core/MathTypes.h"

namespace cab::frontend {

// A box in GUI points (y grows downwards).
struct GuiBox {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 Size() const { return max - min; }
    GuiBox Moved(Vector2 by) const { return {min + by, max + by}; }
    bool Overlaps(const GuiBox& o, float gap = 0) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap &&
               o.min.y < max.y + gap;
    }
    bool Inside(const GuiBox& o) const {
        return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f &&
               max.y <= o.max.y + 0.5f;
    }
};

struct BubblePlace {
    Vector2 offset{0, 0};  // added to every point of the bubble
    float alpha = 1;       // 1, or the faded value when no free place was found
};

class BubbleLayout {
public:
    static constexpr float kGap = 3;  // points between stacked bubbles
    static constexpr float kFaded = 0.35f;
    // How far from where it belongs a bubble may be looked for a free place when moving it off
    // what it covers finds none (points): farther, it would no longer read as that seat's.
    static constexpr float kSearchReach = 320;

    // `nearFirst`: the bubbles' boxes, the nearest to the camera first; the result in that order.
    static std::vector<BubblePlace> Place(const std::vector<GuiBox>& nearFirst, const GuiBox& safe,
                                          const std::vector<GuiBox>& panels);
};

}  // namespace cab::frontend
