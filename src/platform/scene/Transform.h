#pragma once
// Position, rotation and scale relative to the parent, and the ordered list of children.
// Every SceneObject has exactly one, as its first component.
#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/scene/Component.h"

namespace cab {

// Aligned to a cache line, with what a pose check reads (parent, local pose, the copy the matrix was
// made from, the versions) in two lines: the check runs for every ancestor of every transform read.
class alignas(64) Transform final : public Component {
    std::vector<Transform*> children_;
    Transform* parent_ = nullptr;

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

    // Kept from read to read until the local pose or an ancestor's changes; since the local fields
    // are written directly, each read compares them with the ones the matrix was made from. Not
    // for other threads: the loop's thread reads and writes transforms.
    Matrix4 localToWorldMatrix() const { return CachedWorld().matrix; }
    // Changes whenever the world matrix is made anew (this transform or an ancestor changed):
    // something derived from the matrix holds while this stands.
    uint64_t worldVersion() const { return CachedWorld().version; }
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
    // The world-axis box around a box given in this transform's space by its centre and half size.
    void WorldBox(const Vector3& center, const Vector3& halfSize, Vector3& min, Vector3& max) const;

    // While one lives, the engine promises that no transform changes (no game code runs): each
    // transform is then checked against its fields once, not once per read of it or a child.
    class ReadOnlyPass {
    public:
        ReadOnlyPass();
        ~ReadOnlyPass();
        ReadOnlyPass(const ReadOnlyPass&) = delete;
        ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

    private:
        uint64_t outer_;
    };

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
    struct WorldPose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        uint64_t parentVersion = 0;  // versions are unique, so this also tells a new parent
        uint64_t version = 0;        // unique per computed matrix (0: none yet), so children can tell
        uint64_t checkedInPass = 0;
        Matrix4 matrix{1.0f};
    };
    const WorldPose& CachedWorld() const;
    void Check() const;
    bool SamePose() const;
    [[gnu::noinline]] const WorldPose& Refresh(uint64_t parentVersion, bool sameFrame) const;
    const WorldPose& Moved() const;
    [[gnu::noinline]] const WorldPose& Rebuild(uint64_t parentVersion) const;

    mutable WorldPose world_;
};

}  // namespace cab
