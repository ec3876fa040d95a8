#pragma once
// Position, rotation and scale relative to the parent, and the ordered list of children.
// Every SceneObject has exactly one, as its first component.
#include <vector>

#include "platform/Component.h"
#include "platform/MathTypes.h"

namespace cab {

class Transform final : public Component {
public:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves under `newParent` (nullptr: a root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;
    Transform* Find(std::string_view childPath) const;  // "A/B" below this transform

    Matrix4 localToWorldMatrix() const;
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void Translate(const Vector3& delta);  // in world space
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = {0, 1, 0});
    Vector3 TransformPoint(const Vector3& local) const;

    CAB_COMPONENT(Transform, Component) {
        t.Field("localPosition", &Transform::localPosition);
        t.Field("localRotation", &Transform::localRotation);
        t.Field("localScale", &Transform::localScale);
        t.Property("position", &Transform::position, &Transform::SetPosition, false);
        t.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles, false);
    }

private:
    friend class World;
    friend class SceneObject;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace cab
