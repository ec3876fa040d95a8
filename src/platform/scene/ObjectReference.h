#pragma once
// A reference as scene files and the automation protocol write it: an object path ("Cabin/Row3",
// "Passenger#3") or {"path": P, "component": C}. Both the scene builder and the protocol resolve
// the path their own way, then pick the referenced object or component here.
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Json.h"

namespace cab {

class SceneObject;

struct ObjectReference {
    std::string path;
    std::string component;  // empty: none given

    // Throws ReflectError for anything but the two forms.
    static ObjectReference Parse(const Json& value);
    // What a field or argument of class `target` refers to on `object`: the object itself when
    // `target` is SceneObject's class, else its first component of `component` (or of `target`
    // when none is given). Throws ReflectError naming what is missing.
    Object* Select(SceneObject& object, const ClassInfo& target) const;
};

}  // namespace cab
