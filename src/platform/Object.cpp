/*
 * Gives each live object an id of slot index and generation, and resolves ids back to objects.
 * Destruction raises the slot's generation before the slot is reused, so an old id finds nothing
 * rather than the new occupant.
 */
#include "platform/Object.h"

namespace cab {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{1};  // slot 0 is the null id
    std::vector<uint32_t> free;
};
// The function-local static is built on first use, so objects created during static initialization
// find the table ready.
Table& Slots() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = Slots();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = Slots();
    auto& slot = t.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    t.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
    auto& t = Slots();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    // If slot 5 was freed and reused, its generation went from 1 to 2, and the id {5, 1} now gives
    // nullptr.
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace cab
