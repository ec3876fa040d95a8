/*
 * Decides which trigger shapes touch. Enabled colliders register with the current World's triggers
 * and leave again when disabled. RefreshBounds keeps a world-space box in cached_, which Overlaps
 * reads for box pairs, so that box has to be fresh before the test.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SameBits.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace cab {

void Collider::OnEnable() {
    World::Current().triggers().Register(*this);
}
void Collider::OnDisable() {
    World::Current().triggers().Unregister(*this);
}

void Collider::RefreshBounds() {
    // Seats and their triggers stand still: their boxes are made again only when they move.
    const uint64_t version = transform().worldVersion();
    const Vector3 extent = ShapeExtent();
    // All three must match: moving the transform changes the version, but editing the centre or
    // size of the shape does not.
    if (version == boundsVersion_ && SameBits(center, boundsCenter_) && SameBits(extent, boundsExtent_))
        return;
    WriteBounds(cached_);
    boundsVersion_ = version;
    boundsCenter_ = center;
    boundsExtent_ = extent;
}

bool Collider::Overlaps(const Collider& other) const {
    // Hands over to the sphere's version, so a mixed pair gets the same test whichever side asks.
    if (other.IsSphere()) return static_cast<const SphereCollider&>(other).Overlaps(*this);
    return cached_.Intersects(other.cached_);
}

void BoxCollider::WriteBounds(Bounds& out) const {
    transform().WorldBox(center, size * 0.5f, out.min, out.max);
}

Vector3 SphereCollider::worldCenter() const {
    return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    Vector3 s = glm::abs(transform().lossyScale());
    // Scale (1, -3, 2) and radius 0.5 give 1.5: the largest axis wins, and the sphere stays round.
    return radius * std::max({s.x, s.y, s.z});
}

void SphereCollider::WriteBounds(Bounds& out) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    out = {c - Vector3(r), c + Vector3(r)};
}

bool SphereCollider::Overlaps(const Collider& other) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    if (other.IsSphere()) {
        const auto* s = static_cast<const SphereCollider*>(&other);
        Vector3 d = c - s->worldCenter();
        float rr = r + s->worldRadius();
        return glm::dot(d, d) <= rr * rr;
    }
    // Sphere against the other's box: distance from the centre to the closest point.
    Bounds b = other.bounds();
    Vector3 closest = glm::clamp(c, b.min, b.max);
    Vector3 d = c - closest;
    // A centre inside the box is its own closest point, so the distance is 0 and they overlap.
    // Just touching counts too.
    return glm::dot(d, d) <= r * r;
}

void Rigidbody::OnEnable() {
    World::Current().triggers().MarkBodiesDirty();
}
void Rigidbody::OnDisable() {
    World::Current().triggers().MarkBodiesDirty();
}

}  // namespace cab
