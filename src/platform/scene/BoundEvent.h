#pragma once
// An event whose listeners are bound in the scene data: (object path, component, method, argument).
// Each listener is resolved to its method when the scene loads (a method that does not exist
// refuses the scene); what it keeps is a Ref and the method, so a target destroyed meanwhile is
// skipped, never called.
//
// Scene form:  [{"target": "Canvas/Pause", "component": "LevelManager", "method": "Resume"},
//               {"target": "Canvas/Pause", "method": "SetActive", "arg": false}]
// ("component" left out or null: a method of the object itself.)
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace cab {

struct BoundListener {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
};

class BoundEvent {
public:
    std::vector<BoundListener> listeners;

    // Calls every listener whose target still exists, in order.
    void Invoke() const;
    // Adds a listener in code, resolving the method by name; false (and an error line) when missing.
    bool Add(Object& target, std::string_view method, MethodArg arg = {});
    bool empty() const { return listeners.empty(); }
};

template <>
struct CustomTypeDesc<BoundEvent> {
    static constexpr bool kHas = true;
    static const TypeDesc& Get();
};

}  // namespace cab
