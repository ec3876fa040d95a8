/*
 * Computes which part of the unit square a partly filled image covers, as a plain triangle list.
 * Straight fills become one rectangle, radial fills a fan of triangles around a pivot on the
 * square's corner, edge or centre. Rect winds its triangles clockwise and Fan anticlockwise, so
 * drawing code cannot cull by winding. FitAspect is separate and only centres a picture's shape in
 * a rectangle.
 */
#include "frontend/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace cab::frontend {

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

void Rect(std::vector<Vector2>& out, Vector2 a, Vector2 b) {
    out.reserve(out.size() + 6);
    out.insert(out.end(), {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {a.x, a.y}, {b.x, b.y}, {b.x, a.y}});
}

// Where a ray from `p` (inside or on the unit square) at `degrees` leaves the square.
Vector2 Exit(Vector2 p, float degrees) {
    Vector2 d(std::cos(degrees * kDeg), std::sin(degrees * kDeg));
    // The nearest side ahead wins; a nearly zero component is skipped, as it would divide by
    // almost nothing. From (0.5, 0.5) at 45 degrees both sides give t = 0.707, which lands on (1,
    // 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    return glm::clamp(p + d * t, Vector2(0), Vector2(1));
}

// A fan from `pivot` sweeping from `start` by `sweep` degrees (negative: clockwise), with the
// square's corners inserted so the edge follows the square exactly.
void Fan(std::vector<Vector2>& out, Vector2 pivot, float start, float sweep) {
    if (std::abs(sweep) < 1e-4f) return;
    std::vector<float> angles{start, start + sweep};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (Vector2 c : corners) {
        Vector2 d = c - pivot;
        // A pivot that sits on a corner has no direction towards it.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) / kDeg;
        // atan2 answers within -180..180, but a sweep may run from 180 to 540, so each corner is
        // tried at whole turns around it. Corners at the very ends are left out, as they would add
        // triangles without area.
        for (float k = -720; k <= 720; k += 360)
            if (a + k > lo + 1e-3f && a + k < hi - 1e-3f) angles.push_back(a + k);
    }
    std::sort(angles.begin(), angles.end());
    for (size_t i = 1; i < angles.size(); ++i) {
        Vector2 a = Exit(pivot, angles[i - 1]), b = Exit(pivot, angles[i]);
        out.insert(out.end(), {pivot, a, b});
    }
}

}  // namespace

std::vector<Vector2> FillTriangles(ImageType type, FillMethod method, int origin, bool clockwise,
                                   float amount) {
    std::vector<Vector2> out;
    if (type != ImageType::Filled || amount >= 1.0f) {
        Rect(out, {0, 0}, {1, 1});
        return out;
    }
    // NaN fails the >= 1 test above and is drawn as empty.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    const float dir = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right: amount 0.25 covers x from 0.75 to 1. Other values
            // fill from the left.
            if (origin == 1)
                Rect(out, {1 - amount, 0}, {1, 1});
            else
                Rect(out, {0, 0}, {amount, 1});
            break;
        case FillMethod::Vertical:
            if (origin == 1)
                Rect(out, {0, 1 - amount}, {1, 1});
            else
                Rect(out, {0, 0}, {1, amount});
            break;
        case FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right; the fan spans the square.
            const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float centre[4] = {45, -45, -135, 135};
            int o = std::clamp(origin, 0, 3);
            // The sweep starts on one side of the pivot's right angle. Origin 0, anticlockwise,
            // amount 0.5 runs from 0 to 45 degrees: the triangle below the diagonal.
            Fan(out, pivots[o], centre[o] - dir * 45, dir * 90 * amount);
            break;
        }
        case FillMethod::Radial180: {
            // Origins: bottom, left, top, right; the half-disc opens away from that edge.
            const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float centre[4] = {90, 0, -90, 180};
            int o = std::clamp(origin, 0, 3);
            // Origin 0, anticlockwise, amount 0.5 runs from 0 to 90 degrees and covers the right
            // half.
            Fan(out, pivots[o], centre[o] - dir * 90, dir * 180 * amount);
            break;
        }
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left.
            const float start[4] = {-90, 0, 90, 180};
            Fan(out, {0.5f, 0.5f}, start[std::clamp(origin, 0, 3)], dir * 360 * amount);
            break;
        }
    }
    return out;
}

void FitAspect(float pictureAspect, float rectAspect, Vector2& min, Vector2& max) {
    min = {0, 0};
    max = {1, 1};
    // Without a usable aspect the whole square is kept.
    if (pictureAspect <= 0 || rectAspect <= 0) return;
    if (pictureAspect > rectAspect) {
        // A 2:1 picture in a square rectangle gets h = 0.5 and keeps y from 0.25 to 0.75.
        float h = rectAspect / pictureAspect;
        min.y = (1 - h) * 0.5f;
        max.y = 1 - min.y;
    } else {
        float w = pictureAspect / rectAspect;
        min.x = (1 - w) * 0.5f;
        max.x = 1 - min.x;
    }
}

}  // namespace cab::frontend
