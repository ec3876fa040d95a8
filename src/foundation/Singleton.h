#pragma once
// One statically reachable T, persisting across scene loads; a later copy destroys its object.
#include "foundation/SingletonSetup.h"

template <class T>
class Singleton : public cab::Component {
public:
    static inline cab::Ref<T> instance;
    static T* Instance() {
        return SingletonSetup::Lookup(instance, SingletonSetup::NewObject::NamedAfterType);
    }

    void Awake() override { SingletonSetup::RegisterPersistentOrDestroy(instance, static_cast<T&>(*this)); }
};
