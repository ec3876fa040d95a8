#pragma once
// Registered only by the lookup, which makes a hidden instance when none exists.
#include "foundation/SingletonSetup.h"

template <class T>
class GameSingleton : public cab::Component {
public:
    static inline cab::Ref<T> _instance;
    static T* Instance() { return SingletonSetup::Lookup(_instance, SingletonSetup::NewObject::Hidden); }
};
