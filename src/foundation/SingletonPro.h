#pragma once
// Singleton on the ROL base: persists; a later copy destroys its object.
#include "foundation/ROL.h"
#include "foundation/SingletonSetup.h"

template <class T>
class SingletonPro : public ROL {
public:
    static inline cab::Ref<T> instance;
    static T* Instance() {
        return SingletonSetup::Lookup(instance, SingletonSetup::NewObject::NamedAfterType);
    }

    void Awake() override { SingletonSetup::RegisterPersistentOrDestroy(instance, static_cast<T&>(*this)); }
};
