#pragma once
// Small modelling kit for the generated props: boxes, cylinders, spheres, swept profiles and
// free quads, each painted with the current colour and placed through a transform stack, so a
// prop reads like a list of its parts.
#include <vector>

#include "frontend/MeshData.h"

namespace cab::frontend {

class MeshBuilder {
public:
    explicit MeshBuilder(Detail detail = Detail::Full);

    // Built as the coarse twin: cylinders and spheres get fewer sides by themselves; a model
    // leaves out its smallest details when this is true.
    bool Far() const { return detail_ == Detail::Far; }

    // Paint for the parts that follow (alpha < 1 is drawn see-through); emission 1 is unlit.
    void Paint(const Vector4& rgba, float emission = 0.0f);
    void Paint(float r, float g, float b, float emission = 0.0f) { Paint({r, g, b, 1.0f}, emission); }

    // Transform stack: parts are placed through the product of everything pushed.
    void Push(const Matrix4& m);
    void PushTranslate(const Vector3& t);
    void PushRotate(float degrees, const Vector3& axis);
    void Pop();

    // Flat-shaded triangle / quad; (b - a) x (c - a) points out of the front. On the (left-handed)
    // screen a quad seen from the front runs a, b, c, d clockwise from its bottom-left corner.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // Same, ordered so that the face looks towards `facing` (for hand-placed panels).
    void QuadFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                    const Vector3& facing);
    void TriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& facing);
    // Axis-aligned box (in the current frame), all six faces.
    void Box(const Vector3& center, const Vector3& size);
    // Box whose top face is narrower/deeper: `topScale` scales the top's x and z about the centre.
    void TaperedBox(const Vector3& center, const Vector3& size, const Vector2& topScale);
    // Upright (along +y) cylinder or cone from `base`; radiusTop 0 makes a cone.
    void Cylinder(const Vector3& base, float radiusBottom, float radiusTop, float height, int segments,
                  bool caps = true);
    // Smooth-shaded UV sphere, optionally squashed per axis.
    void Sphere(const Vector3& center, const Vector3& radii, int rings, int segments);
    // Cylinder between two points (limbs, rails); open ends where they sit inside other parts.
    void Limb(const Vector3& from, const Vector3& to, float radius, int segments = 6, bool caps = true);
    // Sweeps an open 2D profile (x, y) along z from z0 to z1. Each segment a->b faces
    // (b - a) x +z, i.e. walking the profile with +y up on the page, the front is on your right.
    void SweepZ(const std::vector<Vector2>& profile, float z0, float z1);

    // The mesh, with the triangles that lie inside one of its opaque closed parts (boxes,
    // spheres, capped cylinders and limbs) first and counted as enclosed.
    MeshData Finish();

private:
    // A closed convex part: the range of indices it emitted.
    struct Solid {
        size_t begin, end;
    };
    void AddSolid(size_t begin);
    // Per triangle of mesh_: whether it lies inside an opaque solid other than its own.
    std::vector<char> Enclosed() const;

    void Emit(const Vector3& p, const Vector3& n, const Vector2& uv);
    Vector3 P(const Vector3& p) const;
    Vector3 N(const Vector3& n) const;
    int Sides(int n, int least) const;

    MeshData mesh_;
    std::vector<Solid> solids_;
    std::vector<Matrix4> stack_;
    Vector4 color_{1, 1, 1, 1};
    float emission_ = 0.0f;
    Detail detail_;
};

}  // namespace cab::frontend
