#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/SameBits.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cab {

namespace {

bool SamePadding(const RectOffset& a, const RectOffset& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

constexpr Vector2 kTopLeft{0, 1};

// The fields a placement writes and reads, anchorMin to sizeDelta, as one block.
const void* PlacedFields(const RectTransform& r) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(RectTransform, anchorMax) == offsetof(RectTransform, anchorMin) + 8 &&
                  offsetof(RectTransform, pivot) == offsetof(RectTransform, anchorMin) + 16 &&
                  offsetof(RectTransform, anchoredPosition) == offsetof(RectTransform, anchorMin) + 24 &&
                  offsetof(RectTransform, sizeDelta) == offsetof(RectTransform, anchorMin) + 32);
#pragma GCC diagnostic pop
    return &r.anchorMin;
}

}  // namespace

Vector2 LayoutGroup::InnerSize() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    Vector2 size = rt ? rt->rect().size() : Vector2(0, 0);
    return {std::max(0.0f, size.x - static_cast<float>(padding.left + padding.right)),
            std::max(0.0f, size.y - static_cast<float>(padding.top + padding.bottom))};
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    children_.clear();
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf() || o.IsBeingDestroyed()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) children_.push_back(rt);
    }
    return children_;
}

// ---- skipping a layout that would change nothing ------------------------------------------------

void LayoutGroup::LateUpdate() {
    if (!PlacementsStand()) Layout();
}

void LayoutGroup::BeginPlacing() {
    placed_.clear();
    // Only a layout made inside a world can be checked against its structure later.
    World* world = World::TryCurrent();
    cacheable_ = world != nullptr;
    placedVersion_ = 0;
}

void LayoutGroup::Place(RectTransform& child, Rect r) {
    child.PlaceFromTopLeft(r);
    placed_.push_back({&child, {kTopLeft, kTopLeft, child.pivot, child.anchoredPosition, child.sizeDelta}});
    // A root canvas's rectangle is the screen's, not its size delta: such a child is laid out anew.
    if (child.gameObject().GetComponent<Canvas>()) cacheable_ = false;
}

void LayoutGroup::EndPlacing() {
    if (!cacheable_) return;
    KeepInputs();
    placedPadding_ = padding;
    placedVersion_ = World::Current().structureVersion();
}

bool LayoutGroup::PlacementsStand() const {
    // The same structure means the same children in the same order, the same ones active, and
    // each still has the RectTransform it was placed by (so the pointers below are alive). The
    // structure changes somewhere in the scene many times a second in a flight: then the group's
    // own children are compared with the ones it placed, and a layout follows only when they differ.
    World* world = World::TryCurrent();
    if (placedVersion_ == 0 || !world) return false;
    if (world->structureVersion() != placedVersion_) {
        if (!SameChildren()) return false;
        placedVersion_ = world->structureVersion();
    }
    if (!SamePadding(padding, placedPadding_) || !SameInputs()) return false;
    for (const Placement& p : placed_)
        if (!Same40Bytes(PlacedFields(*p.rect), p.fields.data())) return false;
    return true;
}

bool LayoutGroup::SameChildren() const {
    // Only the current children's components are read: a placed one that is gone is compared by
    // its address alone. One made since at the same address, in the same place, with the fields
    // a layout would give it, is placed where it already is.
    size_t k = 0;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf() || o.IsBeingDestroyed()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        if (k >= placed_.size() || placed_[k].rect != rt || o.GetComponent<Canvas>()) return false;
        ++k;
    }
    return k == placed_.size();
}

// ---- rows and columns ----------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Layout() {
    const bool v = vertical();
    Vector2 inner = InnerSize();
    float along = static_cast<float>(v ? padding.top : padding.left);
    float across = 0;
    bool first = true;
    BeginPlacing();
    // One pass over the children.
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf() || o.IsBeingDestroyed()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 size = rt->rect().size();
        if (childControlWidth) size.x = v ? inner.x : size.x;
        if (childControlHeight) size.y = v ? size.y : inner.y;
        if (!first) along += spacing;
        first = false;
        if (v)
            Place(*rt, Rect(static_cast<float>(padding.left), along, size.x, size.y));
        else
            Place(*rt, Rect(along, static_cast<float>(padding.top), size.x, size.y));
        along += v ? size.y : size.x;
        across = std::max(across, v ? size.x : size.y);
    }
    EndPlacing();
    along += static_cast<float>(v ? padding.bottom : padding.right);
    float acrossPad = static_cast<float>(v ? padding.left + padding.right : padding.top + padding.bottom);
    contentSize_ = v ? Vector2(across + acrossPad, along) : Vector2(along, across + acrossPad);
}

bool HorizontalOrVerticalLayoutGroup::SameInputs() const {
    if (!SameBits(spacing, keptSpacing_) || childControlWidth != keptControlWidth_ ||
        childControlHeight != keptControlHeight_)
        return false;
    // The group's own size counts only when it sizes the children.
    return !(childControlWidth || childControlHeight) || SameBits(InnerSize(), keptInner_);
}

void HorizontalOrVerticalLayoutGroup::KeepInputs() {
    keptSpacing_ = spacing;
    keptControlWidth_ = childControlWidth;
    keptControlHeight_ = childControlHeight;
    if (childControlWidth || childControlHeight) keptInner_ = InnerSize();
}

// ---- grids ---------------------------------------------------------------------------------------

int GridLayoutGroup::columnCount() const {
    int n = static_cast<int>(LayoutChildren().size());
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case GridConstraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            return std::max(1, (n + rows - 1) / rows);
        }
        case GridConstraint::Flexible:
            break;
    }
    float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    float inner = InnerSize().x;
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

void GridLayoutGroup::Layout() {
    int cols = columnCount();
    const auto& children = LayoutChildren();
    BeginPlacing();
    for (size_t i = 0; i < children.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        float x = static_cast<float>(padding.left) + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + spacing.y);
        Place(*children[i], Rect(x, y, cellSize.x, cellSize.y));
    }
    EndPlacing();
    int n = static_cast<int>(children.size());
    int usedCols = std::min(cols, n), rows = n == 0 ? 0 : (n + cols - 1) / cols;
    auto extent = [](int count, float cell, float gap) {
        return count == 0 ? 0.0f : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    };
    contentSize_ = {
        extent(usedCols, cellSize.x, spacing.x) + static_cast<float>(padding.left + padding.right),
        extent(rows, cellSize.y, spacing.y) + static_cast<float>(padding.top + padding.bottom)};
}

bool GridLayoutGroup::SameInputs() const {
    if (!SameBits(cellSize, keptCellSize_) || !SameBits(spacing, keptSpacing_) ||
        constraint != keptConstraint_ || constraintCount != keptConstraintCount_)
        return false;
    // A flexible grid fits its columns to its own width.
    return constraint != GridConstraint::Flexible || SameBits(InnerSize().x, keptInnerWidth_);
}

void GridLayoutGroup::KeepInputs() {
    keptCellSize_ = cellSize;
    keptSpacing_ = spacing;
    keptConstraint_ = constraint;
    keptConstraintCount_ = constraintCount;
    if (constraint == GridConstraint::Flexible) keptInnerWidth_ = InnerSize().x;
}

}  // namespace cab
