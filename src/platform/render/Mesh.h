#pragma once
// Triangle geometry. Content names the generated primitives "builtin:box", "builtin:cylinder",
// "builtin:sphere" and "builtin:quad" (all one unit across, centred on the origin; the quad faces -z,
// towards a camera looking along +z). A grouped name, "builtin:Group/Name" ("builtin:Cabin/Seat"),
// names one of the front end's generated models: the front end draws it by that path, and without
// a front end it is a unit box standing in for the model.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Collider.h"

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
    // "builtin:box" and the others, or a generated model's stand-in ("builtin:Cabin/Seat": segments
    // of letters, digits and '_'); nullptr for any other name.
    static AssetRef<Mesh> Builtin(std::string_view path);

    CAB_RECORD(Mesh) {
        t.Field("path", &Mesh::path);
        t.Field("name", &Mesh::name);
    }
};

}  // namespace cab
