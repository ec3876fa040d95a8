#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.
#include "platform/core/ClassInfo.h"
#include "platform/core/MathTypes.h"

namespace cab {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the minimum side, excluded on the maximum side, so neighbours never share a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;

    CAB_RECORD(Rect) {
        t.Field("x", &Rect::x);
        t.Field("y", &Rect::y);
        t.Field("width", &Rect::width);
        t.Field("height", &Rect::height);
    }
};

}  // namespace cab
