/*
 * Generates the primitive meshes in code and resolves "builtin:" paths to them. Each maker fills
 * parallel vertex, normal and uv arrays, then adds indices into them, so the three arrays must
 * grow together. The primitives are built once and shared, while a grouped model name gets its own
 * copy of the box under a new name and path.
 */
#include "platform/render/Mesh.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace cab {

namespace {

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->path = std::string("builtin:") + name;
    return m;
}

// A flat face: four corners counter-clockwise seen from outside, one normal.
void AddFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Indices count from the vertices already present, so a second face starts at 4 and adds 4, 5,
    // 6 and 4, 6, 7. The corner order must make (b - a) x (c - a) point along n, or the winding
    // and the normal disagree.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> MakeBox() {
    auto m = NewMesh("box");
    const float h = 0.5f;
    // Faces share no vertices, as each corner needs a different normal on each of its three faces:
    // 24 vertices for 8 corners.
    AddFace(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddFace(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddFace(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddFace(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddFace(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddFace(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = NewMesh("quad");
    const float h = 0.5f;
    AddFace(*m, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
    return m;
}

// Height 1 along y, radius 0.5: a side of `segments` quads and two caps.
std::shared_ptr<Mesh> MakeCylinder() {
    auto m = NewMesh("cylinder");
    const int segments = 24;
    const float r = 0.5f, h = 0.5f;
    const float step = 2 * std::numbers::pi_v<float> / segments;
    // One column more than there are segments: the first and last coincide in space but carry u =
    // 0 and u = 1, so the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        float a = step * static_cast<float>(i);
        Vector3 n(std::cos(a), 0, std::sin(a));
        float u = static_cast<float>(i) / segments;
        m->vertices.insert(m->vertices.end(), {n * r + Vector3(0, -h, 0), n * r + Vector3(0, h, 0)});
        m->normals.insert(m->normals.end(), {n, n});
        m->uvs.insert(m->uvs.end(), {{u, 0}, {u, 1}});
    }
    for (uint32_t i = 0; i < segments; ++i) {
        // Each column holds a bottom and a top vertex, so column i starts at 2 * i. The last
        // segment, i = 23, reaches index 49, the last of the 50 side vertices.
        uint32_t b = i * 2;
        m->indices.insert(m->indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        Vector3 n(0, cap ? 1.f : -1.f, 0);
        // The caps repeat the rim with their own vertices because their normals point along y, not
        // outwards. The bottom centre is vertex 50, its rim 51 to 75, and the top centre is 76.
        auto centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = step * static_cast<float>(i);
            m->vertices.push_back({std::cos(a) * r, y, std::sin(a) * r});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (uint32_t i = 0; i < segments; ++i) {
            uint32_t a = centre + 1 + i, b = a + 1;
            // The angle runs from +x towards +z, which winds a triangle to face down; the top cap
            // swaps two corners to face up.
            if (cap)
                m->indices.insert(m->indices.end(), {centre, b, a});
            else
                m->indices.insert(m->indices.end(), {centre, a, b});
        }
    }
    return m;
}

// Radius 0.5, latitude/longitude grid.
std::shared_ptr<Mesh> MakeSphere() {
    auto m = NewMesh("sphere");
    const int rings = 16, sectors = 24;
    const float pi = std::numbers::pi_v<float>;
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / rings, theta = v * pi;
        for (int x = 0; x <= sectors; ++x) {
            float u = static_cast<float>(x) / sectors, phi = u * 2 * pi;
            // On a unit sphere the normal is the point itself, so half of it is the vertex. Row 0
            // is the bottom pole (y = -1) and v grows upwards.
            Vector3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
            m->vertices.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    const uint32_t row = sectors + 1;
    for (uint32_t y = 0; y < rings; ++y)
        for (uint32_t x = 0; x < sectors; ++x) {
            // b is the vertex one row above a. With 25 vertices to a row, y = 1 and x = 2 give a =
            // 27 and b = 52, so the triangles are 27, 52, 53 and 27, 53, 28.
            uint32_t a = y * row + x, b = a + row;
            // The rings at the poles are single points: one triangle per quad there, not two.
            if (y != rings - 1) m->indices.insert(m->indices.end(), {a, b, b + 1});
            if (y != 0) m->indices.insert(m->indices.end(), {a, b + 1, a + 1});
        }
    return m;
}

}  // namespace

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starts from a real vertex, not from zero, so a mesh away from the origin does not have the
    // origin pulled into its box.
    Bounds b{vertices[0], vertices[0]};
    for (const auto& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

AssetRef<Mesh> Mesh::Box() {
    // Built on the first call and shared from then on; the language makes this initialisation
    // thread-safe. The other primitives work the same way.
    static const AssetRef<Mesh> m = MakeBox();
    return m;
}
AssetRef<Mesh> Mesh::Cylinder() {
    static const AssetRef<Mesh> m = MakeCylinder();
    return m;
}
AssetRef<Mesh> Mesh::Sphere() {
    static const AssetRef<Mesh> m = MakeSphere();
    return m;
}
AssetRef<Mesh> Mesh::Quad() {
    static const AssetRef<Mesh> m = MakeQuad();
    return m;
}

namespace {

// "Group/Name" (two or more segments of letters, digits and '_'): a generated model's name.
bool IsModelName(std::string_view name) {
    size_t segments = 0;
    size_t start = 0;
    // The test is <= so that a trailing slash yields one more, empty segment and is refused, as is
    // an empty name. "Cabin/Seat" takes start from 0 to 6 to 11, which ends the loop with two
    // segments.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (end == start) return false;
        // The cast matters: std::isalnum is undefined for negative values, which a plain char can
        // hold.
        for (char c : name.substr(start, end - start))
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++segments;
        start = end + 1;
    }
    return segments >= 2;
}

}  // namespace

AssetRef<Mesh> Mesh::Builtin(std::string_view path) {
    if (path == "builtin:box") return Box();
    if (path == "builtin:cylinder") return Cylinder();
    if (path == "builtin:sphere") return Sphere();
    if (path == "builtin:quad") return Quad();
    constexpr std::string_view kPrefix = "builtin:";
    if (path.starts_with(kPrefix) && IsModelName(path.substr(kPrefix.size()))) {
        // The front end draws the model by this path; the box keeps bounds meaningful without one.
        auto m = std::make_shared<Mesh>(*Box());
        // Renaming touches only the copy; the shared box keeps its own name and path.
        m->name = std::string(path.substr(kPrefix.size()));
        m->path = std::string(path);
        return m;
    }
    return nullptr;
}

}  // namespace cab
