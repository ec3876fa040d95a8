#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace cab {

class Collider;

// Finds trigger overlaps once a tick and delivers enter/stay/exit callbacks from a buffer.
// Steady state allocates nothing: all lists keep their capacity.
class TriggerSystem {
public:
    TriggerSystem();
    void Register(Collider& c);
    void Unregister(Collider& c);
    // `c` is about to be freed: buffered events that name it are delivered now, while it exists.
    void Forget(const Collider& c);
    // A Rigidbody appeared or went away: which colliders count as moving is looked up again.
    void MarkBodiesDirty() { bodiesDirty_ = true; }
    void Step();
    size_t ColliderCount() const { return colliders_.size(); }
    size_t OverlapCount() const { return current_.size(); }

private:
    std::uint32_t nextJoin_ = 1;
    struct Pair {
        Ref<Collider> a, b;  // a joined before b
        uint64_t key;        // a's join order, then b's
        uint64_t Key() const { return key; }
        bool operator<(const Pair& o) const { return Key() < o.Key(); }
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
    };
    void RefreshBodies();
    void TestPair(Collider& body, Collider& other);
    void Deliver(const Event& e);

    std::vector<Collider*> colliders_;
    std::vector<Collider*> dynamic_;
    std::vector<Pair> current_, previous_;
    std::vector<Event> events_;
    bool bodiesDirty_ = true;
};

}  // namespace cab
