#pragma once
// Like Singleton, but lives with its scene, and a later copy stays alive unregistered.
#include "foundation/Singleton.h"

template <class T>
class SingletonScene : public Singleton<T> {
public:
    void Awake() override { SingletonSetup::RegisterIfFree(Singleton<T>::instance, static_cast<T&>(*this)); }
};
