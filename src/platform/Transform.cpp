/*
 * Keeps a tree whose stored state is purely local: world position, rotation and scale are worked
 * out on each call by walking up parent_, so no cached value needs refreshing when an ancestor
 * moves. The world-space setters convert back into the parent's space before storing. Reparenting
 * and reordering children are reported to the current World, which holds the root list and derives
 * its update order from the tree.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Debug.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace cab {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Debug::LogError("child index " + std::to_string(index) + " is out of range for " + gameObject().Path());
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    // Roots have no parent list to search, so their position comes from the World's root list. -1
    // means the transform is missing from the list searched.
    const auto& list = parent_ ? parent_->children_ : World::Current().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the limit is the end of the shortened list: moving A to 5 in
    // [A, B, C] leaves [B, C], clamps to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    World::Current().MarkOrderDirty();
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform itself, so it counts as its own child; SetParent relies on
    // that to refuse parenting a transform under itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("cannot parent " + gameObject().Path() + " under its own child");
        return;
    }
    // Read before parent_ changes, because both getters go through the parent. Scale is not
    // captured, so the world scale may change with the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Transform* old = parent_;
    if (old) old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this), old->children_.end());
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Comes last so that callbacks run by the World see the new links and pose. The old parent is
    // passed because null there means this was a root.
    World::Current().OnHierarchyChanged(gameObject(), old);
}

Transform* Transform::Find(std::string_view childPath) const {
    const Transform* cur = this;
    size_t start = 0;
    // For "A/B" the passes look for "A" at 0 and "B" at 2, then start becomes 4 and ends the loop.
    // The first child with a matching name wins, and inactive ones count too.
    while (cur && start <= childPath.size()) {
        size_t slash = childPath.find('/', start);
        if (slash == std::string_view::npos) slash = childPath.size();
        std::string_view seg = childPath.substr(start, slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == seg) {
                next = c;
                break;
            }
        cur = next;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Matrix4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vector3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // With the parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    localPosition = Vector3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

// A per-axis product that ignores rotation between the levels.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Vector3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quaternion(glm::radians(d))); }
Vector3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }
void Transform::SetLocalEulerAngles(const Vector3& d) { localRotation = Quaternion(glm::radians(d)); }

// Forward is +z, as in the engines the game's content was designed for.
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::Translate(const Vector3& delta) { SetPosition(position() + delta); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Too short to give a direction; the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

}  // namespace cab
