/*
 * Goes through every registered component class that has a bool OnApplicationPause and calls it on
 * the live, enabled instances, each call run as its own game frame.
 */
#include "frontend/ApplicationPause.h"

#include <vector>

#include "frontend/GameCall.h"
#include "platform/core/ClassInfo.h"
#include "platform/scene/SceneObject.h"

namespace cab::frontend {

void SendApplicationPause(World& world, bool paused) {
    for (const ClassInfo* cls : ClassInfo::All()) {
        if (!cls->isComponent) continue;
        const MethodInfo* method = cls->FindMethod("OnApplicationPause");
        // Declared by this class itself: a base's method is reached through the base's own entry.
        if (!method || method->arg != ArgKind::Bool) continue;
        // Gathered before any call, because a handler may create or destroy objects; each
        // reference is tested again just before its own call.
        std::vector<Ref<Component>> live;
        for (SceneObject* o : world.FindAllWithComponent(*cls, false))
            if (Component* c = o->GetComponent(*cls); c && c->isActiveAndEnabled() && &c->GetClass() == cls)
                live.emplace_back(c);
        for (const Ref<Component>& c : live)
            RunAsGameFrame(world, [&] {
                if (Component* target = c.Get()) method->invoke(target, MethodArg(paused));
            });
    }
}

}  // namespace cab::frontend
