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

    // Looks up a live object by id; nullptr when it was destroyed.
    static Object* Find(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace cab
