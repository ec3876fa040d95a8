#pragma once
// Triangle geometry. Content names the generated primitives "builtin:box", "builtin:cylinder",
// "builtin:sphere" and "builtin:quad" (all one unit across, centred on the origin; the quad faces -z,
// towards a camera looking along +z).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/ClassInfo.h"
#include "platform/Collider.h"
#include "platform/MathTypes.h"

namespace cab {

class Mesh final : public Asset {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;  // triangles

    Bounds bounds() const;
    size_t triangleCount() const { return indices.size() / 3; }

    static AssetRef<Mesh> Box();
    static AssetRef<Mesh> Cylinder();
    static AssetRef<Mesh> Sphere();
    static AssetRef<Mesh> Quad();
    // "builtin:box" and the others; nullptr for any other name.
    static AssetRef<Mesh> Builtin(std::string_view path);

    CAB_RECORD(Mesh) {
        t.Field("path", &Mesh::path);
        t.Field("name", &Mesh::name);
    }
};

}  // namespace cab
