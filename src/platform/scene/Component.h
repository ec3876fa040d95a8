#pragma once
// Component: the base of all behaviour, attached to a SceneObject.
//
// Lifecycle, per component:
//   Awake      once, when created on an active object, or when its object first becomes active
//   OnEnable   each time it becomes live (enabled, and its object active in the hierarchy)
//   Start      once, in the tick after it first became live, before its first Update
//   Update / LateUpdate   every tick while live
//   OnDisable  each time it stops being live (also before destruction)
//   OnDestroy  once, when destroyed at the end of a tick (only if Awake ran)
//   OnTriggerEnter/Stay/Exit(other)   see Collider.h
// Delayed calls (Invoke) keep running while the component is disabled or its object inactive,
// and stop when it is destroyed; routines stop when its object is deactivated or destroyed.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ClassInfo.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace cab {

class SceneObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Immediate-mode pass for on-screen debug buttons (see ImmediateGui.h).
    virtual void OnGUI() {}
    // Before each picture is drawn, for what only changes how things look (see World::BeforeRender).
    virtual void OnWillRenderObject() {}

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Its OnDisable/OnDestroy are under way (it is being freed, alone or with its object).
    bool IsBeingDestroyed() const { return destroying_; }

    // Delayed and repeating calls of a registered method, by name, on scaled game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    static constexpr std::string_view StaticTypeName() { return "Component"; }
    using ReflectBase = void;
    static void Reflect(TypeBuilder<Component>& t);

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;    // the owner's, kept here: read by nearly every Update
    const ClassInfo* class_ = nullptr;  // GetClass(), kept when attached: lookups read it without a call
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;    // OnEnable ran and OnDisable has not yet
    bool listed_ = false;  // in the World's per-tick lists its callbacks call for
    bool started_ = false;
    bool destroying_ = false;
};

// Fills a component class's factory and per-tick flags (used by CAB_COMPONENT).
template <class T>
void FillComponentTraits(ClassInfo& c) {
    c.isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        c.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        c.lifecycleFlags |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        c.lifecycleFlags |= kHasLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) c.lifecycleFlags |= kHasOnGUI;
    if constexpr (!std::is_same_v<decltype(&T::OnWillRenderObject), void (Component::*)()>)
        c.lifecycleFlags |= kHasOnWillRender;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
        c.lifecycleFlags |= kHasTriggers;
}

}  // namespace cab

// Declares a component class's reflection; the block that follows lists fields and methods.
#define CAB_COMPONENT(Self, Base)                         \
public:                                                   \
    using ReflectBase = Base;                             \
    static constexpr std::string_view StaticTypeName() {  \
        return #Self;                                     \
    }                                                     \
    const ::cab::ClassInfo& GetClass() const override {   \
        return ::cab::ClassOf<Self>();                    \
    }                                                     \
    static void CabComponentTraits(::cab::ClassInfo& c) { \
        ::cab::FillComponentTraits<Self>(c);              \
    }                                                     \
    static void Reflect([[maybe_unused]] ::cab::TypeBuilder<Self>& t)
