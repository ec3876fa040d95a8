/*
 * Raises events whose listeners are a target reference, a reflected method and an argument, and
 * lets the reflection system write, read and clone them. Listeners are bound through Add in code
 * or ReadListener from JSON; both look the method up by name once, so Invoke only follows the
 * stored pointer.
 */
#include "platform/scene/BoundEvent.h"

#include <deque>

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"

namespace cab {

void BoundEvent::Invoke() const {
    // Copy: a listener may change this event (a button rebinding itself). The copies go into
    // buffers kept per nesting depth (a listener may invoke another event), so that an event
    // raised every so often allocates nothing once they have grown.
    thread_local std::deque<std::vector<BoundListener>> buffers;
    // Picks the buffer for this call: an outermost Invoke uses buffers[0], one raised by a
    // listener uses buffers[1], so a nested call does not overwrite the copy its caller is still
    // looping over.
    thread_local size_t depth = 0;
    // Appending to a deque leaves references to its elements valid. The outer calls hold such
    // references in `snapshot`, which a growing vector could break.
    if (buffers.size() <= depth) buffers.emplace_back();
    std::vector<BoundListener>& snapshot = buffers[depth];
    snapshot.assign(listeners.begin(), listeners.end());
    // Takes the depth back down on every way out, including an exception the handler below does
    // not catch.
    struct Nest {
        size_t& d;
        ~Nest() { --d; }
    } nest{++depth};
    for (const auto& l : snapshot) {
        // Looked up right before the call, not while copying, so a target that went away through
        // an earlier listener is skipped.
        Object* o = l.target.Get();
        if (!o || !l.method) continue;
        // A listener that throws is logged and the ones after it still run.
        try {
            l.method->invoke(o, l.arg);
        } catch (const std::exception& e) {
            Debug::LogError("event listener " + l.method->name + " failed: " + e.what());
        }
    }
}

bool BoundEvent::Add(Object& target, std::string_view method, MethodArg arg) {
    const MethodInfo* m = target.GetClass().FindMethod(method);
    if (!m) {
        Debug::LogError(target.GetClass().name + " has no method \"" + std::string(method) + "\"");
        return false;
    }
    listeners.push_back({Ref<Object>(&target), m, std::move(arg)});
    return true;
}

namespace {

Json ArgToJson(const MethodArg& a) {
    // An object id is written as a reference, no argument as null, and the other kinds as their
    // plain JSON value.
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, ObjectId>)
                return ReferenceToJson(Object::Find(v));
            else
                return v;
        },
        a);
}

class BoundEventDesc final : public TypeDesc {
public:
    BoundEventDesc() : TypeDesc(TypeKind::Event, "BoundEvent") {}

    Json ToJson(const void* p) const override {
        Json out = Json::array();
        for (const auto& l : static_cast<const BoundEvent*>(p)->listeners) {
            Json j;
            Object* o = l.target.Get();
            Json ref = ReferenceToJson(o);
            j["target"] = ref.is_null() ? Json(nullptr) : ref["path"];
            j["component"] = ref.is_null() ? Json(nullptr) : ref["component"];
            j["method"] = l.method ? l.method->name : "";
            j["arg"] = ArgToJson(l.arg);
            out.push_back(std::move(j));
        }
        return out;
    }

    void FromJson(void* p, const Json& j, ReadContext* ctx) const override {
        if (!j.is_array()) ThrowTypeError(j, "a list of listeners");
        auto& ev = *static_cast<BoundEvent*>(p);
        ev.listeners.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                ev.listeners.push_back(ReadListener(j[i], ctx));
            } catch (ReflectError& e) {
                // Each level adds its own segment in front, so a bad argument in the third
                // listener is placed under 2, then arg. The listeners before it are already in the
                // list by then, as the old ones were cleared first.
                throw e.Prepend(std::to_string(i));
            }
        }
    }

    // With a map, targets and object arguments that have a counterpart in it are redirected to
    // that counterpart, while those the map does not know keep pointing at the original object.
    // Without a map the copy refers to the same objects as the source.
    void Copy(void* dst, const void* src, const CloneMap* map) const override {
        auto& d = *static_cast<BoundEvent*>(dst);
        d = *static_cast<const BoundEvent*>(src);
        if (!map) return;
        for (auto& l : d.listeners) {
            if (Object* mapped = map->Find(l.target.Id())) l.target = Ref<Object>(mapped);
            if (auto* id = std::get_if<ObjectId>(&l.arg))
                if (Object* mapped = map->Find(*id)) l.arg = mapped->GetId();
        }
    }

private:
    static BoundListener ReadListener(const Json& j, ReadContext* ctx) {
        if (!j.is_object()) ThrowTypeError(j, "a listener {\"target\", \"component\", \"method\", \"arg\"}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                throw ReflectError(it.key(), "unknown key \"" + it.key() + "\" in a listener");
        if (!j.contains("target") || !j["target"].is_string())
            throw ReflectError("target", "a listener needs a \"target\" object path");
        if (!j.contains("method") || !j["method"].is_string())
            throw ReflectError("method", "a listener needs a \"method\" name");
        // With no component named, the method is looked up on SceneObject and the reference
        // resolves to the object itself.
        const ClassInfo* cls = &ClassOf<SceneObject>();
        Json ref = Json{{"path", j["target"]}};
        if (j.contains("component") && !j["component"].is_null()) {
            if (!j["component"].is_string())
                throw ReflectError("component", "expected a component type name");
            cls = ClassInfo::FindByName(j["component"].get<std::string>());
            if (!cls || !cls->isComponent)
                throw ReflectError("component",
                                   "unknown component type \"" + j["component"].get<std::string>() + "\"");
            ref["component"] = j["component"];
        }
        if (!ctx) throw ReflectError("references cannot be resolved here");
        Object* target;
        try {
            target = ctx->ResolveReference(ref, *cls);
        } catch (ReflectError& e) {
            throw e.Prepend("target");
        }
        std::string name = j["method"].get<std::string>();
        const MethodInfo* m = cls->FindMethod(name);
        if (!m) throw ReflectError("method", cls->name + " has no method \"" + name + "\"");
        BoundListener l{Ref<Object>(target), m, {}};
        // A missing argument is refused only for a method that takes one. An "arg" that is present
        // goes through ParseMethodArg whatever the method takes.
        if (m->arg != ArgKind::None && !j.contains("arg"))
            throw ReflectError("arg", cls->name + "." + name + " needs an argument");
        if (j.contains("arg")) {
            try {
                l.arg = ParseMethodArg(*m, j["arg"], ctx);
            } catch (ReflectError& e) {
                throw e.Prepend("arg");
            }
        }
        return l;
    }
};

}  // namespace

const TypeDesc& CustomTypeDesc<BoundEvent>::Get() {
    // Built on first use and shared from then on; the language makes this initialization happen
    // once even with several threads.
    static const BoundEventDesc d;
    return d;
}

}  // namespace cab
