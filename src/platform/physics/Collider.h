#pragma once
// Trigger volumes. A pair of colliders overlaps when at least one is a trigger and at least one
// belongs to a moving body (an object, or an ancestor, with a Rigidbody), as in the engines game
// programmers know: two seat volumes never report each other. Overlaps are found in one step of
// the tick and delivered after it from a buffer, to every component of both objects:
// OnTriggerEnter the first tick of an overlap, OnTriggerStay every tick it lasts (the first
// included), OnTriggerExit the tick it ends. A collider that is disabled, deactivated or destroyed
// while inside ends its overlaps, each exactly once: OnTriggerExit goes to both objects, except
// one that is inactive or being destroyed (its components no longer run). Disabled or
// deactivated, the exit comes with the next delivery; destroyed, at once, while both still exist.
#include <cstdint>

#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

namespace cab {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // World-space bounding box.
    Bounds bounds() const {
        Bounds b;
        WriteBounds(b);
        return b;
    }
    // The same, written in place: the trigger step keeps them per collider, and a returned box
    // copied on would cost a stall per collider per tick.
    virtual void WriteBounds(Bounds& out) const = 0;
    // What besides the transform the bounds are made from (centre aside): the box's size, the
    // sphere's radius.
    virtual Vector3 ShapeExtent() const = 0;
    // Exact overlap test against another collider whose bounds intersect this one's.
    virtual bool Overlaps(const Collider& other) const;

    void OnEnable() override;
    void OnDisable() override;

    // Which shape this is, told without a cast: the trigger step asks for every pair it tests.
    bool IsSphere() const { return sphere_; }

    CAB_COMPONENT(Collider, Component) {
        t.Field("isTrigger", &Collider::isTrigger);
        t.Field("center", &Collider::center);
    }

protected:
    bool sphere_ = false;

private:
    friend class TriggerSystem;
    // cached_ made anew unless the transform's world pose and the shape are what it was made from.
    void RefreshBounds();
    int systemIndex_ = -1;
    // When it first joined the trigger system: pairs are delivered in this order, which is the
    // same in every run of a scene (object ids are not: they depend on what came before).
    std::uint32_t joinOrder_ = 0;
    bool dynamic_ = false;
    Bounds cached_;
    uint64_t boundsVersion_ = 0;  // the transform's world version cached_ was made at; 0: none
    Vector3 boundsCenter_{0, 0, 0}, boundsExtent_{0, 0, 0};
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};
    void WriteBounds(Bounds& out) const override;
    Vector3 ShapeExtent() const override { return size; }
    CAB_COMPONENT(BoxCollider, Collider) { t.Field("size", &BoxCollider::size); }
};

class SphereCollider final : public Collider {
public:
    SphereCollider() { sphere_ = true; }
    float radius = 0.5f;
    void WriteBounds(Bounds& out) const override;
    Vector3 ShapeExtent() const override { return Vector3(radius); }
    Vector3 worldCenter() const;
    float worldRadius() const;
    bool Overlaps(const Collider& other) const override;
    CAB_COMPONENT(SphereCollider, Collider) { t.Field("radius", &SphereCollider::radius); }
};

// Marks a moving body: its colliders and those of its children are tested against all others.
class Rigidbody final : public Component {
public:
    bool isKinematic = true;
    void OnEnable() override;
    void OnDisable() override;
    CAB_COMPONENT(Rigidbody, Component) { t.Field("isKinematic", &Rigidbody::isKinematic); }
};

}  // namespace cab
