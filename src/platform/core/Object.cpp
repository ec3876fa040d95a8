/*
 * Gives each object a slot and a generation at construction, and retires that pair at destruction
 * so the slot can be reused under a new id.
 */
#include "platform/core/Object.h"

namespace cab {

struct ObjectTable {
    std::vector<Object::Slot> slots{1};  // slot 0 is the null id
    std::vector<uint32_t> free;

    static ObjectTable& Get() {
        // Never destroyed: objects and Refs may outlive static destruction order.
        static ObjectTable* t = new ObjectTable;
        return *t;
    }
    void Published() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

Object::Object() {
    auto& t = ObjectTable::Get();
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
    // Growing the vector may move its storage, so Find's copied pointer and count are refreshed.
    t.Published();
}

Object::~Object() {
    auto& t = ObjectTable::Get();
    auto& slot = t.slots[id_.index];
    slot.object = nullptr;
    // An id {5, 1} stops matching here; slot 5's next object gets {5, 2}.
    ++slot.generation;
    t.free.push_back(id_.index);
}

}  // namespace cab
