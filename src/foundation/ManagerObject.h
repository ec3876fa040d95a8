#pragma once
// The one set-up every manager object runs when it is created:
//   1. an unset instance becomes this component; if another one is registered, this object is
//      destroyed (at the end of the tick; the remaining steps still run);
//   2. the object persists across scene loads (unless `persist` is false);
//   3. it is named "[MANAGER]" + managerName;
//   4. a tag other than "Manager" writes an error line with the object's name.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class ManagerObject {
public:
    template <class T>
    static void SetUp(T& self, cab::Ref<T>& instance, std::string_view managerName, bool persist = true) {
        T* registered = instance.Get();
        if (!registered) instance = &self;
        Apply(self, registered && registered != &self, managerName, persist);
    }

    static constexpr std::string_view kPrefix = "[MANAGER]";
    static constexpr std::string_view kTag = "Manager";

private:
    static void Apply(cab::Component& self, bool duplicate, std::string_view managerName, bool persist);
};
