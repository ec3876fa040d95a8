#pragma once
// SingletonPro that lives with its scene; a later copy stays alive unregistered.
#include "foundation/SingletonPro.h"

template <class T>
class SingletonScenePro : public SingletonPro<T> {
public:
    void Awake() override {
        SingletonSetup::RegisterIfFree(SingletonPro<T>::instance, static_cast<T&>(*this));
    }
};
