/*
 * Gives components their switch, their delayed calls and their coroutines. Timing is left to the
 * current World's scheduler, which gets the component with each request so that it can later
 * cancel or look up by owner.
 */
#include "platform/scene/Component.h"

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace cab {

void Component::Reflect(TypeBuilder<Component>& t) {
    t.Property("enabled", &Component::IsEnabled, &Component::SetEnabled);
}

const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}

void Component::SetEnabled(bool on) {
    // Setting the same state again must not notify the World. Without a current World, only the
    // flag changes.
    if (enabled_ == on) return;
    enabled_ = on;
    if (World* w = World::TryCurrent()) w->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delay) {
    // The period of -1 marks a single call; InvokeRepeating lets only positive periods through as
    // repeating.
    World::Current().scheduler().Invoke(*this, method, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
    if (period <= 0) {
        Debug::LogError("InvokeRepeating " + std::string(method) + " needs a period above 0; it runs once");
        Invoke(method, firstDelay);
        return;
    }
    World::Current().scheduler().Invoke(*this, method, firstDelay, period);
}

void Component::CancelInvoke() {
    World::Current().scheduler().Cancel(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
    // The scheduler takes an empty name as "all methods", as the overload above uses it, so an
    // empty name must stop here or it would cancel everything.
    if (method.empty()) return;
    World::Current().scheduler().Cancel(*this, method);
}
bool Component::IsInvoking() const {
    return World::Current().scheduler().IsInvoking(*this, {});
}
bool Component::IsInvoking(std::string_view method) const {
    return !method.empty() && World::Current().scheduler().IsInvoking(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // owner_ may be null, hence the "?" in the message. The caller gets a default handle, and the
    // routine never runs.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
        Debug::LogError("a routine could not be started on " + (owner_ ? owner_->Path() : std::string("?")) +
                        ": its object is inactive");
        return {};
    }
    // The routine runs at once up to its first wait: that is game code called by the engine.
    World& world = World::Current();
    // The scope lasts until Start has returned, so it covers the whole first stretch of the
    // routine.
    World::DispatchScope scope(world);
    return world.scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    World::Current().scheduler().Stop(handle);
}
void Component::StopAllCoroutines() {
    World::Current().scheduler().StopAll(*this);
}

}  // namespace cab
