/*
 * Looks up a component by class name and runs one of its argument-free methods, which is how both
 * pausing and resuming reach the game. Toggle chooses between them from the zero time scale and a
 * flag that Pause sets only after its call went out.
 */
#include "frontend/PauseControl.h"

#include "frontend/GameCall.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecord.h"
#include "platform/scene/SceneObject.h"

namespace cab::frontend {

PauseControl::PauseControl(std::string className, std::string pauseMethod, std::string resumeMethod)
    : class_(std::move(className)), pause_(std::move(pauseMethod)), resume_(std::move(resumeMethod)) {}

bool PauseControl::Call(World& world, const std::string& method) {
    const ClassInfo* cls = ClassInfo::FindByName(class_);
    if (!cls) return false;
    const MethodInfo* m = cls->FindMethod(method);
    if (!m || m->arg != ArgKind::None) return false;
    for (SceneObject* o : world.FindAllWithComponent(*cls, false)) {
        Component* c = o->GetComponent(*cls);
        if (!c || !c->isActiveAndEnabled()) continue;
        Ref<Component> alive(c);
        InputRecord::NoteOn("call", *o, {{"component", class_}, {"method", method}});
        InputRecord::Quiet quiet;
        RunAsGameFrame(world, [&] {
            // The reference is read again here, so nothing is invoked if the component has gone by
            // then; Call still returns true.
            if (Component* live = alive.Get()) m->invoke(live, {});
        });
        return true;
    }
    return false;
}

bool PauseControl::Pause(World& world) {
    if (Time::timeScale == 0.0f) return false;
    if (!Call(world, pause_)) return false;
    pausedByUs_ = true;
    return true;
}

bool PauseControl::Toggle(World& world) {
    if (pausedByUs_ && Time::timeScale == 0.0f) {
        pausedByUs_ = false;
        return Call(world, resume_);
    }
    // A flag left set while time runs again is stale, so it is cleared before trying a new pause.
    pausedByUs_ = false;
    return Pause(world);
}

}  // namespace cab::frontend
