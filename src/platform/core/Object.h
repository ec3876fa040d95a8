#pragma once
// Base of everything a Ref can point at (scene objects and components), and the process-wide
// table of generational ids that makes Refs safe: a destroyed object's slot gets a new
// generation, so every Ref to it reads as none from then on, and a reused slot never aliases.
#include <cstdint>
#include <vector>

namespace cab {

class ClassInfo;

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return id_; }
    // Reflection: the object's most-derived registered class.
    virtual const ClassInfo& GetClass() const = 0;

    // Looks up a live object by id; nullptr when it was destroyed. Inline: every Ref read is one.
    static Object* Find(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const Slot& s = slots_[id.index];  // slot 0 never holds an object
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    friend struct ObjectTable;
    // The table's storage, kept here for Find; it moves only when an object is made.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;

    ObjectId id_;
};

}  // namespace cab
