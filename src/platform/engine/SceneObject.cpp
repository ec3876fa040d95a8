/*
 * Implements the object that owns components and passes calls on to them. Component zero is the
 * transform, which also links the object into the hierarchy used for child searches and paths.
 * Changes to the active state or the component list are reported to the current World, if there is
 * one, and the World runs the lifecycle callbacks. The last functions let reflection write
 * references as paths and look up fields by name.
 */
#include "platform/scene/SceneObject.h"

#include <optional>

#include "platform/core/Debug.h"
#include "platform/engine/World.h"

namespace cab {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    // Components go before the transform they may still read in their destructors.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The own flag is stored first, because the World works out the effective state of this object
    // and its children from it.
    if (World* w = World::TryCurrent()) w->OnActiveChanged(*this);
}

Component* SceneObject::AddComponent(const ClassInfo& type) {
    if (!type.isComponent || !type.create) {
        Debug::LogError("cannot add " + type.name + " to " + name + ": it is not a concrete component type");
        return nullptr;
    }
    if (&type == &ClassOf<Transform>()) {
        Debug::LogError("an object has exactly one Transform: " + name);
        // Asking for a second Transform logs an error and returns the existing one, not null.
        return transform_;
    }
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c));
    World* w = World::TryCurrent();
    if (!w) return raw;
    // Its Awake may destroy it (or this object): then there is nothing to hand back.
    Ref<Component> ref(raw);
    w->OnComponentAdded(*raw);
    return ref.Get();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Owner, transform, class and mask are filled in before the World hears of the component, so
    // its Awake can already use them.
    c->transform_ = transform_;
    c->class_ = &c->GetClass();
    componentMask_ |= c->class_->lineageMask;
    components_.push_back(std::move(c));
}

void SceneObject::RefreshComponentMask() {
    // Rebuilt from the remaining components, since two of them may share lineage bits and clearing
    // those of a removed one would hide the other.
    componentMask_ = 0;
    for (auto& c : components_) componentMask_ |= c->class_->lineageMask;
}

Component* SceneObject::FindComponent(const ClassInfo& type) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->class_->IsA(type)) return c.get();
    return nullptr;
}

// Searches this object first, then each child's whole subtree in sibling order. Without
// includeInactive, an inactive object ends the search for everything below it.
Component* SceneObject::GetComponentInChildren(const ClassInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject().GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

void SceneObject::SendMessage(std::string_view method, const MethodArg& arg) {
    // Held for the whole loop, so that receivers run inside one dispatch of the World.
    std::optional<World::DispatchScope> scope;
    if (World* w = World::TryCurrent()) scope.emplace(*w);
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const MethodInfo* m = c->GetClass().FindMethod(method);
        if (!m) continue;
        received = true;
        try {
            m->invoke(c, arg);
        } catch (const std::exception& e) {
            Debug::LogError("SendMessage " + std::string(method) + " to " + Path() + " failed: " + e.what());
        }
    }
    if (!received)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver on " + Path() + "!");
}

// Builds the path from the root down. Earlier siblings of the same name add a suffix: the third
// "Coin" under "Level" becomes "Level/Coin#2", while the first stays "Level/Coin".
std::string SceneObject::Path() const {
    std::string seg = name;
    const std::vector<Transform*>* siblings = nullptr;
    if (Transform* p = transform_->parent()) {
        siblings = &p->children();
    } else if (World* w = World::TryCurrent()) {
        siblings = &w->roots();
    }
    if (siblings) {
        size_t k = 0;
        for (Transform* t : *siblings) {
            if (t == transform_) break;
            if (t->gameObject().name == name) ++k;
        }
        if (k > 0) seg += "#" + std::to_string(k);
    }
    if (Transform* p = transform_->parent()) return p->gameObject().Path() + "/" + seg;
    return seg;
}

// ---- reference support for reflection ------------------------------------------------------------

Json ReferenceToJson(Object* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<SceneObject*>(target))
        return Json{{"path", o->Path()}, {"component", nullptr}};
    if (auto* c = dynamic_cast<Component*>(target))
        return Json{{"path", c->gameObject().Path()}, {"component", c->GetClass().name}};
    return nullptr;
}

Member ReferenceChild(Object* target, std::string_view key) {
    if (!target) return {};
    const FieldInfo* f = target->GetClass().FindField(key);
    // Computed properties have no stored value to point at, so they give an empty Member, as do a
    // null target and an unknown key.
    if (!f || f->IsProperty()) return {};
    return {f->Address(target), f->type};
}

}  // namespace cab
