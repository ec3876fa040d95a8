/*
 * Keeps the parent and child links and converts between local and world poses. The local position,
 * rotation and scale are the truth and may be written directly; the world matrix is a cache
 * checked against them when it is read. CachedWorld checks a chain from the topmost ancestor down,
 * and version numbers tell a child that its parent's matrix changed. Setters for world values
 * convert into the parent's space and store only local ones. Changes to the hierarchy or sibling
 * order are reported to the World, which keeps its own lists in scene order.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Debug.h"
#include "platform/core/SameBits.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace cab {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Debug::LogError("child index " + std::to_string(index) + " is out of range for " +
                        gameObject().Path());
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    // A root has no parent list, so its place is looked up among the World's roots.
    const auto& list = parent_ ? parent_->children_ : World::Current().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Current().SetRootIndex(*this, index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index counts places among the other siblings. With four
    // children, index 10 becomes 3, the end of the remaining three.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    World::Current().MarkOrderDirty();
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting something
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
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
    // Read before the links change, since both are computed through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Transform* old = parent_;
    if (old)
        old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this),
                             old->children_.end());
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    // Restores world position and rotation through the new parent. The local scale is kept, so the
    // world scale may change. When false, the local values stand and the object may jump.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Comes last, because the World compares the old parent with the new links to update its roots
    // and active states, and callbacks may run from there.
    World::Current().OnHierarchyChanged(gameObject(), old);
}

// Follows names separated by slashes, starting among the children, and takes the first child of
// each name. Any segment without a match ends in null. A "#k" suffix has no special meaning here.
Transform* Transform::Find(std::string_view childPath) const {
    const Transform* cur = this;
    size_t start = 0;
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

namespace {
// One counter serves all transforms, so two different poses never share a version. A child moved
// to another parent therefore sees a new parent version even if that parent has not changed. Zero
// is left for "never built" and "no parent".
uint64_t g_lastWorldVersion = 0;
uint64_t g_lastReadOnlyPass = 0;
uint64_t g_readOnlyPass = 0;  // the pass under way, 0 when none

// Four floats in one register. The few matrix sums run for every collider every tick are written
// on these (a GCC/Clang vector extension): glm's own code stays scalar here.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
Float4 Load(const glm::vec4& v) {
    return std::bit_cast<Float4>(v);
}
Float4 Abs(Float4 v) {
    // Clears the sign bit of each lane, so -2.5 becomes 2.5 without a branch.
    return std::bit_cast<Float4>(std::bit_cast<Int4>(v) & 0x7fffffff);
}
Vector3 ToVector3(Float4 v) {
    return {v[0], v[1], v[2]};
}
// m * (p, 1)
Float4 MulPoint(const Matrix4& m, const Vector3& p) {
    return Load(m[0]) * p.x + Load(m[1]) * p.y + Load(m[2]) * p.z + Load(m[3]);
}

}  // namespace

// While a pass is open, a pose checked once is returned without another comparison, so no local
// pose or parent link may change until it closes. Each pass takes a new number, which makes the
// checks of earlier passes void. Passes can nest: the destructor returns to the outer one.
Transform::ReadOnlyPass::ReadOnlyPass() : outer_(g_readOnlyPass) {
    g_readOnlyPass = ++g_lastReadOnlyPass;
}
Transform::ReadOnlyPass::~ReadOnlyPass() {
    g_readOnlyPass = outer_;
}

const Transform::WorldPose& Transform::CachedWorld() const {
    // Called for every collider every tick and for every position read: the check stays small,
    // the rebuilds are out of line. The chain is checked top down in a loop rather than by
    // recursion, which costs a call per ancestor.
    if (g_readOnlyPass != 0 && world_.checkedInPass == g_readOnlyPass) return world_;
    constexpr int kChain = 16;
    const Transform* chain[kChain];
    int n = 0;
    const Transform* above = this;
    for (; above && n < kChain; above = above->parent_) {
        // An ancestor already checked in this pass vouches for everything above it, so the climb
        // can stop.
        if (g_readOnlyPass != 0 && above->world_.checkedInPass == g_readOnlyPass) break;
        chain[n++] = above;
    }
    // With 20 levels, the nearest 16 are in the buffer and this call brings the upper four up to
    // date first. The loop below then runs from the highest buffered ancestor down to this
    // transform.
    if (above && n == kChain) above->CachedWorld();  // deeper than the buffer: the rest first
    while (n > 0) chain[--n]->Check();
    return world_;
}

bool Transform::SamePose() const {
    // Position, rotation and scale follow each other in both places: one 40-byte compare.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Transform, localRotation) ==
                      offsetof(Transform, localPosition) + sizeof(Vector3) &&
                  offsetof(Transform, localScale) == offsetof(Transform, localRotation) + sizeof(Quaternion));
    static_assert(offsetof(WorldPose, rotation) == offsetof(WorldPose, position) + sizeof(Vector3) &&
                  offsetof(WorldPose, scale) == offsetof(WorldPose, rotation) + sizeof(Quaternion));
#pragma GCC diagnostic pop
    static_assert(2 * sizeof(Vector3) + sizeof(Quaternion) == 40);
    // Compares bits, not numbers: a NaN that stays the same counts as unchanged, and a change from
    // 0 to -0 merely costs a refresh.
    return Same40Bytes(&localPosition, &world_.position);
}

void Transform::Check() const {
    // The parent's pose is current.
    WorldPose& w = world_;
    uint64_t parentVersion = parent_ ? parent_->world_.version : 0;
    // Outside a pass this stores 0, which CachedWorld never accepts as a valid check.
    w.checkedInPass = g_readOnlyPass;
    // True when the cache was built before and under this same version of the parent's matrix.
    // Only then can a plain move be handled without a full rebuild.
    bool sameFrame = w.version != 0 && w.parentVersion == parentVersion;
    if (sameFrame && SamePose()) return;
    Refresh(parentVersion, sameFrame);
}

const Transform::WorldPose& Transform::Refresh(uint64_t parentVersion, bool sameFrame) const {
    const WorldPose& w = world_;
    if (sameFrame && SameBits(w.rotation, localRotation) && SameBits(w.scale, localScale)) return Moved();
    return Rebuild(parentVersion);
}

const Transform::WorldPose& Transform::Moved() const {
    // Only moved, the common case: the rotation and scale columns stand.
    WorldPose& w = world_;
    // The matrix's last column is the world position: the local position taken through the
    // parent's matrix, or the local position itself for a root.
    w.matrix[3] = parent_ ? std::bit_cast<glm::vec4>(MulPoint(parent_->world_.matrix, localPosition))
                          : glm::vec4(localPosition, 1.0f);
    w.position = localPosition;
    // A new version makes each child rebuild when it is next checked, since its stored parent
    // version no longer matches.
    w.version = ++g_lastWorldVersion;
    return w;
}

const Transform::WorldPose& Transform::Rebuild(uint64_t parentVersion) const {
    // Translation * rotation * scale, built directly rather than as three 4x4 products.
    WorldPose& w = world_;
    Matrix4 local = glm::mat4_cast(localRotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // applies before rotation.
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = glm::vec4(localPosition, 1.0f);
    w.matrix = parent_ ? parent_->world_.matrix * local : local;
    w.position = localPosition;
    w.rotation = localRotation;
    w.scale = localScale;
    // Stored together with the pose it was built from; the next Check compares both to decide
    // whether the matrix still holds.
    w.parentVersion = parentVersion;
    w.version = ++g_lastWorldVersion;
    return w;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    // glm's matrix * (p, 1) with its sums in its order, so the result is the same to the bit.
    const Matrix4& m = parent_->CachedWorld().matrix;
    const Vector3& p = localPosition;
    return ToVector3((Load(m[0]) * p.x + Load(m[1]) * p.y) + (Load(m[2]) * p.z + Load(m[3])));
}

void Transform::SetPosition(const Vector3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Takes the world point back through the parent's matrix, so the parent's rotation and scale
    // are undone as well as its position.
    localPosition = Vector3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    // The parent's inverse goes on the left because rotation() multiplies parent by local; the two
    // then cancel and leave the world rotation asked for.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    // Multiplies the scales component by component up the chain and ignores rotations between
    // them. A parent of (2, 2, 2) over a child of (1, 3, 1) gives (2, 6, 2).
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Vector3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}
void Transform::SetEulerAngles(const Vector3& d) {
    // Angles are degrees for callers and radians for glm, so each getter and setter converts.
    SetRotation(Quaternion(glm::radians(d)));
}
Vector3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation));
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    localRotation = Quaternion(glm::radians(d));
}

// Forward is +z, as in the engines the game's content was designed for.
Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

void Transform::Translate(const Vector3& delta) {
    // The delta is in world axes, whichever way the object is turned.
    SetPosition(position() + delta);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target at the object's own position gives no direction and normalizing it would divide by
    // zero, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return ToVector3(MulPoint(CachedWorld().matrix, local));
}

// Gives the axis-aligned world box around a rotated, scaled local box without visiting its eight
// corners. Each world half extent sums the absolute matrix entries times the half sizes. For half
// sizes (1, 2, 3) turned 90 degrees about z, the extents are (2, 1, 3). Negative half sizes count
// as positive, so min never exceeds max.
void Transform::WorldBox(const Vector3& center, const Vector3& halfSize, Vector3& min, Vector3& max) const {
    const Matrix4& m = CachedWorld().matrix;
    Float4 c = MulPoint(m, center);
    Float4 e = Abs(Load(m[0])) * std::fabs(halfSize.x) + Abs(Load(m[1])) * std::fabs(halfSize.y) +
               Abs(Load(m[2])) * std::fabs(halfSize.z);
    min = ToVector3(c - e);
    max = ToVector3(c + e);
}

}  // namespace cab
