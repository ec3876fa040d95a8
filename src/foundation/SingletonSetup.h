#pragma once
// What the singleton bases share: the instance lookup and the creation steps. Each base is a few
// lines that pick one creation step and one way of making a missing instance.
#include <string>

#include "platform/core/Ref.h"
#include "platform/engine/World.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace SingletonSetup {

enum class NewObject {
    NamedAfterType,  // an ordinary scene object named after T
    Hidden,          // default name, kept across loads (the engine has no hide flag)
};

inline constexpr const char* kDefaultObjectName = "New Game Object";

// The registered instance; else any active T of the loaded scenes; else a new object with a T.
template <class T>
T* Lookup(cab::Ref<T>& slot, NewObject made) {
    if (T* live = slot.Get()) return live;
    cab::World* world = cab::World::TryCurrent();
    if (!world) return nullptr;
    if (T* found = world->FindObjectOfType<T>()) {
        slot = found;
        return found;
    }
    cab::SceneObject* object =
        world->CreateObject(made == NewObject::NamedAfterType ? std::string(T::StaticTypeName())
                                                              : std::string(kDefaultObjectName));
    if (made == NewObject::Hidden) world->DontDestroyOnLoad(object);
    T* component = object->AddComponent<T>();
    // Its own creation step may have registered it already; a GameSingleton has none.
    if (!slot) slot = component;
    return slot.Get();
}

// A registered instance that is `self` (a lookup found it before its own creation step) counts
// as this copy being the registered one, not as a duplicate.
template <class T>
bool IsDuplicate(const cab::Ref<T>& slot, const cab::Component& self) {
    T* live = slot.Get();
    return live && static_cast<const cab::Component*>(live) != &self;
}

// Singleton, SingletonPro: a duplicate destroys its object; the first registers and persists.
template <class T>
void RegisterPersistentOrDestroy(cab::Ref<T>& slot, T& self) {
    if (IsDuplicate(slot, self)) {
        cab::Destroy(&self.gameObject());
        return;
    }
    slot = &self;
    cab::DontDestroyOnLoad(&self.gameObject());
}

// SingletonScene, SingletonScenePro, SingletonInternal: a duplicate stays alive, unregistered.
template <class T>
void RegisterIfFree(cab::Ref<T>& slot, T& self) {
    if (!slot) slot = &self;
}

// GameSingletonPersistent: persist first, then register or destroy.
template <class T>
void PersistThenRegisterOrDestroy(cab::Ref<T>& slot, T& self) {
    cab::DontDestroyOnLoad(&self.gameObject());
    if (IsDuplicate(slot, self))
        cab::Destroy(&self.gameObject());
    else
        slot = &self;
}

}  // namespace SingletonSetup
