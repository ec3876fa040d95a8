/*
 * Turns a JSON reference into a path and an optional component name, then picks what it means on
 * an object the caller has found. Parse checks only the form; whether the component type exists,
 * fits and is present on the object is decided in Select.
 */
#include "platform/scene/ObjectReference.h"

#include "platform/scene/SceneObject.h"

namespace cab {

ObjectReference ObjectReference::Parse(const Json& value) {
    ObjectReference r;
    if (value.is_string()) {
        r.path = value.get<std::string>();
        return r;
    }
    if (!value.is_object()) ThrowTypeError(value, "an object path or {\"path\": ..., \"component\": ...}");
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "path" && it.key() != "component")
            throw ReflectError(it.key(),
                               "unknown key \"" + it.key() + "\" in a reference (expected path, component)");
    if (!value.contains("path") || !value["path"].is_string())
        throw ReflectError("a reference needs a \"path\" string");
    r.path = value["path"].get<std::string>();
    if (value.contains("component") && !value["component"].is_null()) {
        if (!value["component"].is_string())
            throw ReflectError("\"component\" must be a component type name");
        r.component = value["component"].get<std::string>();
    }
    return r;
}

// Errors point at the reference as a whole: bound events build their references from keys of their
// own, so a segment inside the reference would point at nothing in the file.
Object* ObjectReference::Select(SceneObject& o, const ClassInfo& target) const {
    const ClassInfo& objectClass = ClassOf<SceneObject>();
    // IsA also lets a target that is a base class of SceneObject take the object itself, as long
    // as no component is named.
    if (objectClass.IsA(target) && component.empty()) return &o;
    if (&target == &objectClass)
        throw ReflectError("this holds an object, not a component: leave out \"component\"");
    const ClassInfo* want = &target;
    if (!component.empty()) {
        want = ClassInfo::FindByName(component);
        if (!want || !want->isComponent) throw ReflectError("unknown component type \"" + component + "\"");
        // The named type may be narrower than the target but not unrelated: where a Component is
        // wanted "PathWalker" passes, where a PathWalker is wanted "VirtualCamera" is refused.
        if (!want->IsA(target)) throw ReflectError("a " + component + " is not a " + target.name);
    }
    if (Component* c = o.GetComponent(*want)) return c;
    throw ReflectError("\"" + path + "\" has no " + want->name + " component");
}

}  // namespace cab
