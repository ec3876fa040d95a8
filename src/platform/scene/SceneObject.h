#pragma once
// An object of the loaded scene: a name, a tag, an active flag, a Transform and the components
// it owns. Create, clone and destroy objects through the World.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace cab {

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string objectName);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *transform_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ClassOf<T>()));
    }
    // nullptr (and an error line) when the class is not a concrete component.
    Component* AddComponent(const ClassInfo& type);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(ClassOf<T>()));
    }
    Component* GetComponent(const ClassInfo& type) const {
        return (componentMask_ & type.ownBit) ? FindComponent(type) : nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->GetClass().IsA(ClassOf<T>())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(ClassOf<T>(), includeInactive));
    }
    Component* GetComponentInChildren(const ClassInfo& type, bool includeInactive) const;
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named registered method on every component that has it; logs an error when none does.
    void SendMessage(std::string_view method, const MethodArg& arg = {});

    // Unique path from the scene root, siblings of one name told apart by "#k" ("Cabin/Passenger#3").
    std::string Path() const;
    bool IsPersistent() const { return persistent_; }
    bool IsBeingDestroyed() const { return destroying_; }

    CAB_OBJECT(SceneObject, void) {
        t.Field("name", &SceneObject::name);
        t.Field("tag", &SceneObject::tag);
        t.Property("activeSelf", &SceneObject::activeSelf, &SceneObject::SetActive);
        t.Property("activeInHierarchy", &SceneObject::activeInHierarchy);
        t.Method("SetActive", &SceneObject::SetActive);
    }

private:
    friend class World;
    friend class Transform;
    Component* FindComponent(const ClassInfo& type) const;
    void Attach(std::unique_ptr<Component> c);
    void RefreshComponentMask();
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentMask_ = 0;  // the lineage masks of the components, ORed
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
    bool pendingBatch_ = false;  // made in the open batch: lifecycle waits for its end
    size_t worldIndex_ = 0;      // place in the World's ownership list
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace cab
