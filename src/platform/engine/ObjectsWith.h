#pragma once
// The components of type T of every object that has one (the first, as GetComponent finds it), in
// scene order, inactive objects included: what FindAllWithComponent(type, true) finds, without the
// walk. The list is made again, from the world's index of T (World::IndexOf), only when a T comes
// or goes or the scene order changes; not when objects are (de)activated, nor when objects of other
// types come and go. So a caller that asks every tick pays for the list only after such a change.
//
// The pointers are valid until a T comes or goes; a caller that acts while walking the list (a
// click that clones or destroys objects) stops walking or asks for All() again.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/World.h"

namespace cab {

template <class T>
class ObjectsWith {
public:
    explicit ObjectsWith(World& world) : world_(&world) {}

    const std::vector<T*>& All() {
        const World::TypeIndex& index = world_->IndexOf(ClassOf<T>());
        if (index.version != indexVersion_ || world_->orderVersion() != orderVersion_) Refresh(index);
        return items_;
    }
    // Whether `c`'s object is active in the hierarchy: what FindAllWithComponent(type, false) keeps.
    static bool Active(const T& c) { return c.gameObject().activeInHierarchy(); }

private:
    void Refresh(const World::TypeIndex& index) {
        std::vector<std::pair<std::vector<size_t>, T*>> placed;
        for (Component* c : index.items) {
            T* first = c->gameObject().template GetComponent<T>();
            if (first == c) placed.emplace_back(world_->ScenePlace(c->gameObject()), first);
        }
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        items_.clear();
        for (auto& p : placed) items_.push_back(p.second);
        indexVersion_ = index.version;
        orderVersion_ = world_->orderVersion();
    }

    World* world_;
    std::vector<T*> items_;
    uint64_t indexVersion_ = 0, orderVersion_ = 0;
};

}  // namespace cab
