/*
 * Turns simple shapes into one triangle list, then puts the hidden triangles first. Each shape
 * works out its corners in local space, moves them through the top of the transform stack and
 * appends them with the current paint, so paint and transforms must be set before the shape they
 * apply to. Corners are not shared at this stage. Closed convex shapes also record the index range
 * they wrote, and the final step tests triangles against those ranges, merges equal vertices and
 * empties the builder. The current paint survives that reset.
 */
#include "frontend/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

namespace cab::frontend {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vector3(0);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

MeshBuilder::MeshBuilder(Detail detail) : detail_(detail) {
    stack_.push_back(Matrix4(1.0f));
}

// Three fifths of the sides from afar (6 -> 4, 8 -> 5), never fewer than `least`. Every round
// part loses the same share, so a sphere inside another (a head in its hair) stays inside it.
int MeshBuilder::Sides(int n, int least) const {
    if (Far()) n = static_cast<int>(std::lround(n * 0.6f));
    // The floor matters for small counts: from afar 4 sides become lround(2.4) = 2, which a
    // cylinder raises to 3 so that it still has a volume.
    return std::max(n, least);
}

void MeshBuilder::Paint(const Vector4& rgba, float emission) {
    color_ = rgba;
    emission_ = emission;
}

void MeshBuilder::Push(const Matrix4& m) {
    // Multiplying on the right makes the new matrix act inside the frame already set up: a
    // translate followed by a rotate turns the part about the translated point.
    stack_.push_back(stack_.back() * m);
}
void MeshBuilder::PushTranslate(const Vector3& t) {
    Push(glm::translate(Matrix4(1.0f), t));
}
void MeshBuilder::PushRotate(float degrees, const Vector3& axis) {
    Push(glm::rotate(Matrix4(1.0f), glm::radians(degrees), axis));
}
void MeshBuilder::Pop() {
    // The identity at the bottom stays even after one Pop too many, so stack_.back() is valid for
    // P and N.
    if (stack_.size() > 1) stack_.pop_back();
}

Vector3 MeshBuilder::P(const Vector3& p) const {
    return Vector3(stack_.back() * Vector4(p, 1.0f));
}
Vector3 MeshBuilder::N(const Vector3& n) const {
    // The inverse transpose keeps normals perpendicular under uneven scaling: with a scale of (2,
    // 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0). The matrix must be
    // invertible.
    Vector3 t = glm::transpose(glm::inverse(glm::mat3(stack_.back()))) * n;
    float len = glm::length(t);
    return len > 1e-8f ? t / len : Vector3(0, 1, 0);
}

void MeshBuilder::Emit(const Vector3& p, const Vector3& n, const Vector2& uv) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    v.color = color_;
    v.emission = emission_;
    // The index is taken before the vertex is added, so it names the slot the vertex is about to
    // fill.
    mesh_.indices.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
    mesh_.vertices.push_back(v);
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 pa = P(a), pb = P(b), pc = P(c);
    Vector3 n = glm::cross(pb - pa, pc - pa);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    Emit(pa, n, {0, 0});
    Emit(pb, n, {1, 0});
    Emit(pc, n, {1, 1});
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 pa = P(a), pb = P(b), pc = P(c), pd = P(d);
    // Adding the cross products of both halves weights them by area, so a slightly bent quad still
    // gets a single flat normal.
    Vector3 n = glm::cross(pb - pa, pc - pa) + glm::cross(pc - pa, pd - pa);
    float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    // The display is left-handed (+x right, +y up, +z into the screen), so a face seen from the
    // front runs a, b, c, d clockwise: a bottom-left, b top-left, c top-right, d bottom-right.
    Emit(pa, n, {0, 0});
    Emit(pb, n, {0, 1});
    Emit(pc, n, {1, 1});
    Emit(pa, n, {0, 0});
    Emit(pc, n, {1, 1});
    Emit(pd, n, {1, 0});
}

void MeshBuilder::QuadFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                             const Vector3& facing) {
    // The test runs on untransformed corners, so `facing` belongs to the same local frame as they
    // do. Reversing the order also mirrors u (a moves from u 0 to u 1), so a texture reads the
    // right way round from the new front.
    Vector3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    if (glm::dot(n, facing) >= 0)
        Quad(a, b, c, d);
    else
        Quad(d, c, b, a);
}

void MeshBuilder::TriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c,
                                 const Vector3& facing) {
    if (glm::dot(glm::cross(b - a, c - a), facing) >= 0)
        Triangle(a, b, c);
    else
        Triangle(c, b, a);
}

void MeshBuilder::Box(const Vector3& c, const Vector3& s) {
    TaperedBox(c, s, {1, 1});
}

void MeshBuilder::TaperedBox(const Vector3& c, const Vector3& s, const Vector2& top) {
    Vector3 h = s * 0.5f;
    // `top` holds factors for x and z: size (2, 1, 4) with top (0.5, 1) gives half extents of 0.5
    // and 2 at the top against 1 and 2 at the bottom.
    float tx = h.x * top.x, tz = h.z * top.y;
    // Bottom corners b*, top corners t*: x-/z-, x+/z-, x+/z+, x-/z+.
    Vector3 b0 = c + Vector3(-h.x, -h.y, -h.z), b1 = c + Vector3(h.x, -h.y, -h.z);
    Vector3 b2 = c + Vector3(h.x, -h.y, h.z), b3 = c + Vector3(-h.x, -h.y, h.z);
    Vector3 t0 = c + Vector3(-tx, h.y, -tz), t1 = c + Vector3(tx, h.y, -tz);
    Vector3 t2 = c + Vector3(tx, h.y, tz), t3 = c + Vector3(-tx, h.y, tz);
    const size_t begin = mesh_.indices.size();
    // The corner order of each call makes its normal point away from the centre. Enclosed depends
    // on this to tell inside from outside.
    Quad(t3, t2, t1, t0);  // top
    Quad(b0, b1, b2, b3);  // bottom
    Quad(b3, b2, t2, t3);  // +z
    Quad(b1, b0, t0, t1);  // -z
    Quad(b2, b1, t1, t2);  // +x
    Quad(b0, b3, t3, t0);  // -x
    AddSolid(begin);
}

void MeshBuilder::Cylinder(const Vector3& base, float r0, float r1, float height, int segments, bool caps) {
    segments = Sides(segments, 3);
    const size_t begin = mesh_.indices.size();
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        Vector3 p0 = base + d0 * r0, p1 = base + d1 * r0;
        Vector3 q0 = base + d0 * r1 + Vector3(0, height, 0), q1 = base + d1 * r1 + Vector3(0, height, 0);
        // Smooth sides: normals from the slope of the side.
        float slope = (r0 - r1) / std::max(height, 1e-6f);
        // With r0 = 1, r1 = 0 and height 1 the slope is 1 and the normals tilt up by 45 degrees;
        // equal radii give level normals.
        Vector3 n0 = glm::normalize(d0 + Vector3(0, slope, 0)),
                n1 = glm::normalize(d1 + Vector3(0, slope, 0));
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        Vector3 P0 = P(p0), P1 = P(p1), Q0 = P(q0), Q1 = P(q1);
        Vector3 N0 = N(n0), N1 = N(n1);
        // Each side is two triangles, one resting on the bottom edge and one on the top edge. At
        // the tip of a cone that edge shrinks to a point, so its triangle is left out.
        if (glm::length(P1 - P0) > 1e-7f) {
            Emit(P0, N0, {u0, 0});
            Emit(P1, N1, {u1, 0});
            Emit(Q1, N1, {u1, 1});
        }
        if (glm::length(Q1 - Q0) > 1e-7f) {
            Emit(P0, N0, {u0, 0});
            Emit(Q1, N1, {u1, 1});
            Emit(Q0, N0, {u0, 1});
        }
        if (caps) {
            // Caps go through Triangle for a flat normal of their own, and the two ends list their
            // rim points in opposite order so that both face outwards.
            if (r1 > 0) Triangle(base + Vector3(0, height, 0), q0, q1);
            if (r0 > 0) Triangle(base, p1, p0);
        }
    }
    // An open tube is not recorded as a solid, because parts inside it can be seen through its
    // ends.
    if (caps) AddSolid(begin);
}

void MeshBuilder::Sphere(const Vector3& c, const Vector3& r, int rings, int segments) {
    rings = Sides(rings, Far() ? 3 : 2);
    segments = Sides(segments, Far() ? 4 : 3);
    auto at = [&](int ring, int seg, Vector3& pos, Vector3& nrm, Vector2& uv) {
        float th = kPi * ring / rings, ph = 2 * kPi * seg / segments;
        Vector3 d(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph));
        pos = P(c + d * r);
        // The normal of a squashed sphere is the unit direction divided by the radii, not
        // multiplied, so no radius may be zero.
        nrm = N(glm::normalize(d / r));
        uv = {float(seg) / segments, 1.0f - float(ring) / rings};
    };
    const size_t begin = mesh_.indices.size();
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            Vector3 p[4], n[4];
            Vector2 uv[4];
            at(i, j, p[0], n[0], uv[0]);
            at(i + 1, j, p[1], n[1], uv[1]);
            at(i + 1, j + 1, p[2], n[2], uv[2]);
            at(i, j + 1, p[3], n[3], uv[3]);
            // At the top pole p[0] and p[3] coincide, and at the bottom pole p[1] and p[2] do, so
            // each end ring gets one triangle per segment. Full detail with 4 rings and 6 segments
            // gives 36 triangles.
            if (i != 0) {
                Emit(p[0], n[0], uv[0]);
                Emit(p[1], n[1], uv[1]);
                Emit(p[3], n[3], uv[3]);
            }
            if (i != rings - 1) {
                Emit(p[1], n[1], uv[1]);
                Emit(p[2], n[2], uv[2]);
                Emit(p[3], n[3], uv[3]);
            }
        }
    }
    AddSolid(begin);
}

void MeshBuilder::Limb(const Vector3& from, const Vector3& to, float radius, int segments, bool caps) {
    Vector3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-6f) return;
    Vector3 y = d / len;
    // The helper must not be parallel to the limb, or the cross product would vanish and x could
    // not be normalized; near-vertical limbs therefore use the x axis.
    Vector3 helper = std::abs(y.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 x = glm::normalize(glm::cross(helper, y));
    Vector3 z = glm::cross(x, y);
    Matrix4 m(1.0f);
    // The columns map local +y onto the limb and the origin onto `from`. The axes are of unit
    // length and not mirrored, so the radius holds and faces stay turned out; the length goes in
    // as the cylinder's height instead.
    m[0] = Vector4(x, 0);
    m[1] = Vector4(y, 0);
    m[2] = Vector4(z, 0);
    m[3] = Vector4(from, 1);
    Push(m);
    Cylinder({0, 0, 0}, radius, radius, len, segments, caps);
    Pop();
}

void MeshBuilder::SweepZ(const std::vector<Vector2>& profile, float z0, float z1) {
    if (profile.size() < 2) return;
    float total = 0;
    // The whole length is needed first so that u follows distance along the profile: segments of
    // length 1 and 3 meet at u = 0.25.
    for (size_t i = 1; i < profile.size(); ++i) total += glm::length(profile[i] - profile[i - 1]);
    float run = 0;
    for (size_t i = 1; i < profile.size(); ++i) {
        Vector2 a = profile[i - 1], b = profile[i];
        float seg = glm::length(b - a);
        float u0 = total > 0 ? run / total : 0, u1 = total > 0 ? (run + seg) / total : 1;
        run += seg;
        Vector3 pa = P({a.x, a.y, z0}), pb = P({b.x, b.y, z0}), qa = P({a.x, a.y, z1}),
                qb = P({b.x, b.y, z1});
        // Each segment has its own flat normal, so bends in the profile stay sharp. Swapping z0
        // and z1 turns the faces round.
        Vector3 n = glm::cross(pb - pa, qa - pa);
        float len = glm::length(n);
        if (len < 1e-12f) continue;
        n /= len;
        Emit(pa, n, {u0, 0});
        Emit(pb, n, {u1, 0});
        Emit(qb, n, {u1, 1});
        Emit(pa, n, {u0, 0});
        Emit(qb, n, {u1, 1});
        Emit(qa, n, {u0, 1});
    }
}

void MeshBuilder::AddSolid(size_t begin) {
    // A part whose faces were all degenerate wrote nothing and is not recorded.
    if (mesh_.indices.size() > begin) solids_.push_back({begin, mesh_.indices.size()});
}

std::vector<char> MeshBuilder::Enclosed() const {
    const size_t triangles = mesh_.indices.size() / 3;
    std::vector<char> enclosed(triangles, 0);
    const auto& idx = mesh_.indices;
    auto at = [&](size_t i) -> const MeshVertex& { return mesh_.vertices[idx[i]]; };
    // Strictly inside, by more than this (metres): a face lying on another part's face stays.
    constexpr float kMargin = 1e-4f;
    struct Plane {
        Vector3 n;
        float d;
    };
    std::vector<Plane> planes;
    for (const Solid& s : solids_) {
        // A see-through part hides nothing.
        bool opaque = true;
        for (size_t i = s.begin; i < s.end; ++i) opaque &= at(i).color.a >= 0.999f;
        if (!opaque) continue;
        planes.clear();
        Vector3 lo(1e30f), hi(-1e30f);
        for (size_t i = s.begin; i + 2 < s.end; i += 3) {
            const Vector3 a = at(i).position, b = at(i + 1).position, c = at(i + 2).position;
            lo = glm::min(lo, glm::min(a, glm::min(b, c)));
            hi = glm::max(hi, glm::max(a, glm::max(b, c)));
            Vector3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            if (len < 1e-12f) continue;
            n /= len;
            // A point is behind the face when dot(n, p) - d is negative. For a box of size 2 at
            // the origin the +x face has d = 1: x = 0.5 gives -0.5 and passes, while x = 1 gives 0
            // and fails the margin.
            planes.push_back({n, glm::dot(n, a)});
        }
        // Every face of a convex part faces out, so a point behind all of them is inside it; a
        // part built mirrored (faces turned in) then has no inside at all, and hides nothing.
        auto inside = [&](const Vector3& p) {
            // This cheap test rejects most distant points before the loop over the planes.
            if (glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi))) return false;
            for (const Plane& q : planes)
                if (glm::dot(q.n, p) - q.d > -kMargin) return false;
            return true;
        };
        // Solids are tried one at a time, so a triangle covered only by two of them together stays
        // among the visible ones.
        for (size_t t = 0; t < triangles; ++t) {
            if (enclosed[t] || (3 * t >= s.begin && 3 * t < s.end)) continue;
            // A triangle with its corners inside a convex part is inside it all through.
            if (inside(at(3 * t).position) && inside(at(3 * t + 1).position) &&
                inside(at(3 * t + 2).position))
                enclosed[t] = 1;
        }
    }
    return enclosed;
}

MeshData MeshBuilder::Finish() {
    // Shared corners are stored once: quads and smooth parts then cost a renderer fewer vertices.
    MeshData out;
    std::unordered_map<std::string, uint32_t> seen;
    seen.reserve(mesh_.vertices.size());
    std::string key(sizeof(MeshVertex), '\0');
    // This must run before the reset below, as it reads both mesh_ and solids_.
    const std::vector<char> enclosed = Enclosed();
    auto add = [&](size_t t) {
        for (size_t k = 3 * t; k < 3 * t + 3; ++k) {
            const MeshVertex& v = mesh_.vertices[mesh_.indices[k]];
            // The key is the vertex's raw bytes, so only bit-identical vertices merge. A box drops
            // from 36 vertices to 24: the corners repeated within a face merge, while those of
            // neighbouring faces differ in their normals.
            std::memcpy(key.data(), &v, sizeof v);
            auto [it, added] = seen.emplace(key, static_cast<uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back(v);
            out.indices.push_back(it->second);
        }
    };
    // Enclosed triangles go out first, then the rest, each group in the order it was built. With
    // 40 enclosed, the visible part starts at index 120.
    for (int pass = 1; pass >= 0; --pass)
        for (size_t t = 0; t < enclosed.size(); ++t)
            if (enclosed[t] == pass) add(t);
    out.enclosed = static_cast<size_t>(std::count(enclosed.begin(), enclosed.end(), 1));
    out.ComputeBounds();
    mesh_ = {};
    solids_.clear();
    // Going back to a lone identity also drops any Push left without its Pop.
    stack_.assign(1, Matrix4(1.0f));
    return out;
}

}  // namespace cab::frontend
