#pragma once
// Persists across scene loads; a later copy is marked persistent, then destroyed.
#include "foundation/SingletonSetup.h"

template <class T>
class GameSingletonPersistent : public cab::Component {
public:
    static inline cab::Ref<T> instance;
    static T* Instance() { return SingletonSetup::Lookup(instance, SingletonSetup::NewObject::Hidden); }

    void Awake() override { SingletonSetup::PersistThenRegisterOrDestroy(instance, static_cast<T&>(*this)); }
};
