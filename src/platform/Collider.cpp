/*
 * Supplies the world-space shapes and overlap tests for triggers. Colliders join and leave the
 * current world's trigger system as they are enabled and disabled, while a Rigidbody only marks
 * that system's bodies as dirty. A pair with a sphere in it is decided by the sphere's test, and
 * other pairs by their cached bounds.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace cab {

void Collider::OnEnable() { World::Current().triggers().Register(*this); }
void Collider::OnDisable() { World::Current().triggers().Unregister(*this); }

// Passing the pair to the sphere gives the same kind of test whichever side asks. The fallback
// compares cached_ boxes, which have to be current, and being axis-aligned they can meet although
// the rotated shapes do not.
bool Collider::Overlaps(const Collider& other) const {
    if (auto* s = dynamic_cast<const SphereCollider*>(&other)) return s->Overlaps(*this);
    return cached_.Intersects(other.cached_);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    Matrix4 m = t.localToWorldMatrix();
    Vector3 c = Vector3(m * glm::vec4(center, 1.0f));
    Vector3 h = size * 0.5f;
    // Extents of the rotated, scaled box along the world axes.
    Vector3 e{0, 0, 0};
    // Each column of m is one box axis in world space, scale included. A box of size 2 turned 45
    // degrees about y gets half extents of about 1.41 in x and z, and 1 in y.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 col = Vector3(m[axis]) * h[axis];
        e += glm::abs(col);
    }
    return {c - e, c + e};
}

Vector3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::worldRadius() const {
    Vector3 s = glm::abs(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    return {c - Vector3(r), c + Vector3(r)};
}

bool SphereCollider::Overlaps(const Collider& other) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    if (auto* s = dynamic_cast<const SphereCollider*>(&other)) {
        Vector3 d = c - s->worldCenter();
        float rr = r + s->worldRadius();
        // Squared lengths avoid a square root, and <= makes spheres that just touch count as
        // overlapping.
        return glm::dot(d, d) <= rr * rr;
    }
    // Sphere against the other's box: distance from the centre to the closest point.
    Bounds b = other.bounds();
    // A centre inside the box clamps to itself, so the distance is 0 and the test succeeds.
    Vector3 closest = glm::clamp(c, b.min, b.max);
    Vector3 d = c - closest;
    return glm::dot(d, d) <= r * r;
}

void Rigidbody::OnEnable() { World::Current().triggers().MarkBodiesDirty(); }
void Rigidbody::OnDisable() { World::Current().triggers().MarkBodiesDirty(); }

}  // namespace cab
