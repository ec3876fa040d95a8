#pragma once
// Registers the first copy; no lookup (callers read `instance`), no persistence.
#include "foundation/SingletonSetup.h"

template <class T>
class SingletonInternal : public cab::Component {
public:
    static inline cab::Ref<T> instance;

    void Awake() override { SingletonSetup::RegisterIfFree(instance, static_cast<T&>(*this)); }
};
