#pragma once
// Geometry on the CPU side: triangles with normals, texture coordinates and a per-vertex colour
// (which the material colour multiplies), so one generated prop can carry several paints.
#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace cab::frontend {

// How finely a generated model is built. `Far` is its coarser twin, drawn where the model covers
// few pixels: round parts get fewer sides and details too small to see from there are left out.
enum class Detail { Full, Far };

struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0, 0};
    Vector4 color{1, 1, 1, 1};
    float emission = 0.0f;  // 1: drawn at full colour whatever the light (window glass, lamps)
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; (b - a) x (c - a) points out of the front
    // The first `enclosed` triangles lie inside the model's own opaque solids (a head's crown in
    // its hair, a limb's end in the torso): never seen unless the whole model is drawn see-through.
    size_t enclosed = 0;

    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};
    void ComputeBounds();
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace cab::frontend
