#pragma once
// The reflection registry. Each type declares itself once, next to its fields:
//
//   class Passenger : public cab::Component {
//   public:
//       float patience = 10;
//       void Call();
//       CAB_COMPONENT(Passenger, cab::Component) {
//           t.Field("patience", &Passenger::patience);
//           t.Method("Call", &Passenger::Call);
//       }
//   };
//
// and a library's registration function names it (`cab::Register<Passenger>()`) so that scene
// files can find it by name. The same ClassInfo serves the scene loader, bound events and
// buttons, Invoke/SendMessage, the field-ordered writers and the automation protocol.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/TypeDesc.h"

namespace cab {

class Component;
class SceneObject;

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    // Instance fields: the field's address in `self` (an Object* for object classes, the record
    // itself for records). Static fields: `address` is set and `access` is empty.
    std::function<void*(void*)> access;
    void* address = nullptr;
    // Computed properties (Transform.position, Component.enabled) read and write through these.
    std::function<Json(void*)> get;
    std::function<void(void*, const Json&, ReadContext*)> set;
    bool copied = true;  // whether clones copy it (derived properties are not)

    bool IsProperty() const { return !address && !access; }
    // Only for fields that are not properties.
    void* Address(void* self) const { return address ? address : access(self); }
    Json Read(void* self) const { return IsProperty() ? get(self) : type->ToJson(Address(self)); }
    // Throws ReflectError.
    void Write(void* self, const Json& v, ReadContext* ctx) const {
        if (IsProperty()) {
            if (!set) throw ReflectError("field \"" + name + "\" is read-only");
            set(self, v, ctx);
        } else {
            type->FromJson(Address(self), v, ctx);
        }
    }
    void CopyValue(void* dst, void* src, const CloneMap* map) const {
        if (!copied) return;
        if (IsProperty()) {
            if (set) set(dst, get(src), nullptr);
        } else {
            type->Copy(Address(dst), Address(src), map);
        }
    }
};

// A method's one argument, already converted from scene data or a protocol request.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

enum class ArgKind { None, Bool, Int, Float, String, Reference };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // For references: SceneObject's class or a component class. Looked up on use, since a method
    // may take its own class (or one that refers back) while that class is still being built.
    const ClassInfo& (*argClassOf)() = nullptr;
    const TypeDesc* result = nullptr;  // nullptr for void
    const ClassInfo* ArgClass() const { return argClassOf ? &argClassOf() : nullptr; }
    std::function<Json(Object* self, const MethodArg& arg)> invoke;
};

// Which per-tick callbacks a component class overrides, so the loop calls only those.
enum LifecycleFlag : uint32_t {
    kHasUpdate = 1,
    kHasLateUpdate = 2,
    kHasTriggers = 4,
    kHasOnGUI = 8,
    kHasOnWillRender = 16,
};

class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    bool isObject = false;     // SceneObject or a component: lives in the object table
    bool isComponent = false;  // may be added to a SceneObject
    uint32_t lifecycleFlags = 0;
    std::function<std::unique_ptr<Component>()> create;  // concrete components only
    std::vector<FieldInfo> fields;                       // own fields, declared order
    std::vector<FieldInfo> staticFields;
    std::vector<MethodInfo> methods;

    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const FieldInfo* FindStaticField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    // One bit of 64 per class (classes share bits once there are more), and the bits of the class
    // and all its bases: an object ORs its components' lineage masks, so a lookup of a class that
    // none of them is (the usual miss) is answered without looking at each component.
    uint64_t ownBit = 0;
    uint64_t lineageMask = 0;
    // Gives the class its bit; the base's must be set already.
    void AssignBit();
    // Every instance field, bases first, each class's in declared order.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;

    static const ClassInfo* FindByName(std::string_view n);
    static std::vector<const ClassInfo*> All();
    static void AddToRegistry(const ClassInfo* c);
};

// Conversion of a protocol or scene value to a method's argument; throws ReflectError.
MethodArg ParseMethodArg(const MethodInfo& m, const Json& value, ReadContext* ctx);

// ---- building a ClassInfo ------------------------------------------------------------------------

template <class A>
struct MethodArgTraits {
    static constexpr ArgKind kKind = ArgKind::None;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = &TypeOf<M>();
        f.access = [member](void* self) -> void* { return &(Self(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A computed field: `getter` reads it, `setter` (may be null) writes it.
    template <class V, class C, class S = std::nullptr_t>
    TypeBuilder& Property(const char* name, V (C::*getter)() const, S setter = nullptr, bool copied = true) {
        using Value = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.type = &TypeOf<Value>();
        f.copied = copied;
        f.get = [getter](void* self) -> Json {
            Value v = (Self(self)->*getter)();
            return TypeOf<Value>().ToJson(&v);
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](void* self, const Json& j, ReadContext* ctx) {
                Value v{};
                TypeOf<Value>().FromJson(&v, j, ctx);
                (Self(self)->*setter)(v);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class M>
    TypeBuilder& StaticField(const char* name, M* address) {
        FieldInfo f;
        f.name = name;
        f.type = &TypeOf<M>();
        f.address = address;
        info_.staticFields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... Args>
    TypeBuilder& Method(const char* name, R (C::*fn)(Args...)) {
        AddMethod<R, Args...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(a...); });
        return *this;
    }
    template <class R, class C, class... Args>
    TypeBuilder& Method(const char* name, R (C::*fn)(Args...) const) {
        AddMethod<R, Args...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(a...); });
        return *this;
    }

private:
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(self));
        else
            return static_cast<T*>(self);
    }

    template <class R, class... Args, class F>
    void AddMethod(const char* name, F call) {
        static_assert(std::is_base_of_v<Object, T>, "methods are for scene objects and components");
        static_assert(sizeof...(Args) <= 1, "a callable method takes no argument or one");
        MethodInfo m;
        m.name = name;
        if constexpr (!std::is_void_v<R>) m.result = &TypeOf<std::decay_t<R>>();
        if constexpr (sizeof...(Args) == 1) {
            using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            m.arg = MethodArgTraits<A>::kKind;
            static_assert(MethodArgTraits<A>::kKind != ArgKind::None, "unsupported method argument type");
            if constexpr (MethodArgTraits<A>::kKind == ArgKind::Reference)
                m.argClassOf = &MethodArgTraits<A>::Class;
            m.invoke = [call](Object* self, const MethodArg& arg) -> Json {
                auto value = MethodArgTraits<A>::From(arg);
                return Wrap<R>([&] { return call(static_cast<T*>(self), value); });
            };
        } else {
            m.invoke = [call](Object* self, const MethodArg&) -> Json {
                return Wrap<R>([&] { return call(static_cast<T*>(self)); });
            };
        }
        info_.methods.push_back(std::move(m));
    }

    template <class R, class F>
    static Json Wrap(F&& f) {
        if constexpr (std::is_void_v<R>) {
            f();
            return nullptr;
        } else {
            std::decay_t<R> r = f();
            return TypeOf<std::decay_t<R>>().ToJson(&r);
        }
    }

    ClassInfo& info_;
};

template <>
struct MethodArgTraits<bool> {
    static constexpr ArgKind kKind = ArgKind::Bool;
    static bool From(const MethodArg& a) { return std::holds_alternative<bool>(a) && std::get<bool>(a); }
};
template <>
struct MethodArgTraits<int> {
    static constexpr ArgKind kKind = ArgKind::Int;
    static int From(const MethodArg& a) { return std::holds_alternative<int>(a) ? std::get<int>(a) : 0; }
};
template <>
struct MethodArgTraits<float> {
    static constexpr ArgKind kKind = ArgKind::Float;
    static float From(const MethodArg& a) {
        if (std::holds_alternative<float>(a)) return std::get<float>(a);
        if (std::holds_alternative<int>(a)) return static_cast<float>(std::get<int>(a));
        return 0.f;
    }
};
template <>
struct MethodArgTraits<std::string> {
    static constexpr ArgKind kKind = ArgKind::String;
    static std::string From(const MethodArg& a) {
        return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
    }
};
template <class P>
struct MethodArgTraits<P*> {
    static constexpr ArgKind kKind = ArgKind::Reference;
    static const ClassInfo& Class() { return ClassOf<P>(); }
    static P* From(const MethodArg& a) {
        if (!std::holds_alternative<ObjectId>(a)) return nullptr;
        Object* o = Object::Find(std::get<ObjectId>(a));
        return o && ClassIsA(ClassOfObject(*o), ClassOf<P>()) ? static_cast<P*>(o) : nullptr;
    }
};
template <class P>
struct MethodArgTraits<Ref<P>> {
    static constexpr ArgKind kKind = ArgKind::Reference;
    static const ClassInfo& Class() { return ClassOf<P>(); }
    static Ref<P> From(const MethodArg& a) { return Ref<P>(MethodArgTraits<P*>::From(a)); }
};

// The class of T, built on first use from T::Reflect and added to the name registry.
template <class T>
const ClassInfo& ClassOf() {
    static const ClassInfo* info = [] {
        auto* c = new ClassInfo();  // lives for the process, like the type itself
        c->name = std::string(T::StaticTypeName());
        if constexpr (!std::is_void_v<typename T::ReflectBase>) c->base = &ClassOf<typename T::ReflectBase>();
        c->AssignBit();
        c->isObject = std::is_base_of_v<Object, T>;
        if constexpr (requires(ClassInfo & ci) { T::CabComponentTraits(ci); }) T::CabComponentTraits(*c);
        TypeBuilder<T> builder(*c);
        T::Reflect(builder);
        ClassInfo::AddToRegistry(c);
        return c;
    }();
    return *info;
}

// Registration, for a library's list of its types.
template <class T>
void Register() {
    (void)ClassOf<T>();
}

// ---- records -------------------------------------------------------------------------------------

template <class T>
Json RecordDesc<T>::ToJson(const void* p) const {
    Json o = Json::object();
    ClassOf<T>().ForEachField([&](const FieldInfo& f) { o[f.name] = f.Read(const_cast<void*>(p)); });
    return o;
}

template <class T>
void RecordDesc<T>::FromJson(void* p, const Json& j, ReadContext* ctx) const {
    if (!j.is_object()) ThrowTypeError(j, "an object (" + name + ")");
    const ClassInfo& c = ClassOf<T>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = c.FindField(it.key());
        if (!f) throw ReflectError(it.key(), "unknown field \"" + it.key() + "\" of " + name);
        try {
            f->Write(p, it.value(), ctx);
        } catch (ReflectError& e) {
            throw e.Prepend(it.key());
        }
    }
}

template <class T>
void RecordDesc<T>::Copy(void* dst, const void* src, const CloneMap* map) const {
    ClassOf<T>().ForEachField([&](const FieldInfo& f) { f.CopyValue(dst, const_cast<void*>(src), map); });
}

template <class T>
Member RecordDesc<T>::Child(void* p, std::string_view key) const {
    const FieldInfo* f = ClassOf<T>().FindField(key);
    if (!f || f->IsProperty()) return {};
    return {f->Address(p), f->type};
}

}  // namespace cab

// Declares a plain record's reflection; the block that follows lists its fields.
#define CAB_RECORD(Self)                                 \
public:                                                  \
    using ReflectBase = void;                            \
    static constexpr std::string_view StaticTypeName() { \
        return #Self;                                    \
    }                                                    \
    static void Reflect([[maybe_unused]] ::cab::TypeBuilder<Self>& t)

// Declares a scene object class's reflection (used by the engine's own SceneObject).
#define CAB_OBJECT(Self, Base)                           \
public:                                                  \
    using ReflectBase = Base;                            \
    static constexpr std::string_view StaticTypeName() { \
        return #Self;                                    \
    }                                                    \
    const ::cab::ClassInfo& GetClass() const override {  \
        return ::cab::ClassOf<Self>();                   \
    }                                                    \
    static void Reflect([[maybe_unused]] ::cab::TypeBuilder<Self>& t)
