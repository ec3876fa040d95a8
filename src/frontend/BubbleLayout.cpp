#include "frontend/BubbleLayout.h"

#include <algorithm>
#include <cmath>

namespace cab::frontend {

namespace {

// The shift that brings `box` inside `safe` (its top-left corner when it is larger).
Vector2 IntoSafe(const GuiBox& box, const GuiBox& safe) {
    Vector2 by(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        if (box.max[axis] > safe.max[axis]) by[axis] = safe.max[axis] - box.max[axis];
        if (box.min[axis] + by[axis] < safe.min[axis]) by[axis] = safe.min[axis] - box.min[axis];
    }
    return by;
}

// The nearest free place for `box` within `reach` of where it is: rings of candidates a step apart,
// the nearest free one of the first ring that has one. False when there is none.
bool NearestFree(const GuiBox& box, const GuiBox& safe, const std::vector<GuiBox>& taken, float gap,
                 float reach, Vector2& offset) {
    constexpr float kStep = 16;
    const auto free = [&](Vector2 by) {
        const GuiBox moved = box.Moved(by);
        if (!moved.Inside(safe)) return false;
        for (const GuiBox& t : taken)
            if (moved.Overlaps(t, gap)) return false;
        return true;
    };
    for (int ring = 1; ring * kStep <= reach; ++ring) {
        float best = 1e30f;
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;  // the ring's edge only
                const Vector2 by(float(i) * kStep, float(j) * kStep);
                const float d = glm::length(by);
                if (d < best && free(by)) {
                    best = d;
                    offset = by;
                }
            }
        if (best < 1e30f) return true;
    }
    return false;
}

}  // namespace

std::vector<BubblePlace> BubbleLayout::Place(const std::vector<GuiBox>& nearFirst, const GuiBox& safe,
                                             const std::vector<GuiBox>& panels) {
    std::vector<BubblePlace> out;
    out.reserve(nearFirst.size());
    std::vector<GuiBox> taken = panels;  // panels, then every bubble placed so far
    for (const GuiBox& original : nearFirst) {
        BubblePlace place;
        place.offset = IntoSafe(original, safe);
        // Each pass moves the box off the first thing it covers, by the shortest way that stays in
        // the safe area; bubbles prefer going up, where the stack of a row grows.
        bool free = false;
        for (int pass = 0; pass < 12 && !free; ++pass) {
            const GuiBox box = original.Moved(place.offset);
            const GuiBox* hit = nullptr;
            for (const GuiBox& t : taken)
                if (box.Overlaps(t, kGap)) {
                    hit = &t;
                    break;
                }
            if (!hit) {
                free = true;
                break;
            }
            const Vector2 moves[4] = {{0, hit->min.y - kGap - box.max.y},
                                      {0, hit->max.y + kGap - box.min.y},
                                      {hit->min.x - kGap - box.max.x, 0},
                                      {hit->max.x + kGap - box.min.x, 0}};
            const bool bubble = hit >= taken.data() + panels.size();
            float best = 1e30f;
            Vector2 chosen(0, 0);
            for (int k = 0; k < 4; ++k) {
                if (!box.Moved(moves[k]).Inside(safe)) continue;
                // Stacking on a nearer bubble goes up first.
                const float cost =
                    std::abs(moves[k].x) + std::abs(moves[k].y) * (bubble && k == 0 ? 0.5f : 1.0f);
                if (cost < best) {
                    best = cost;
                    chosen = moves[k];
                }
            }
            if (best >= 1e30f) break;  // nowhere to go from here
            place.offset += chosen;
        }
        if (!free) {
            // Moving off one thing at a time went round in circles: look around for the nearest gap.
            place.offset = IntoSafe(original, safe);
            Vector2 by;
            free = NearestFree(original.Moved(place.offset), safe, taken, kGap, kSearchReach, by);
            if (free) place.offset += by;
        }
        if (!free) {
            place.alpha = kFaded;
        } else {
            taken.push_back(original.Moved(place.offset));
        }
        out.push_back(place);
    }
    return out;
}

}  // namespace cab::frontend
