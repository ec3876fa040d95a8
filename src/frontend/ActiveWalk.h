#pragma once
// Depth-first walk over the objects that are active in the hierarchy, skipping inactive subtrees
// whole. The front end walks the scene this way once per pass instead of asking the World for
// each component class: the world holds every flight's objects, most of them switched off.
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace cab::frontend {

template <class Fn>
void ForEachActive(const Transform& t, Fn&& fn) {
    SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;  // and so is none of its children
    fn(o);
    for (const Transform* child : t.children()) ForEachActive(*child, fn);
}

template <class Fn>
void ForEachActive(const World& world, Fn&& fn) {
    for (const Transform* root : world.roots()) ForEachActive(*root, fn);
}

}  // namespace cab::frontend
