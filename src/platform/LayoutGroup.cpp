/*
 * Places the active children of a group inside its padding, in a row, a column or a grid, and
 * records the space they take in contentSize_. Positions are measured from the top left, and
 * children that are inactive, being destroyed or without a RectTransform take up no place. The row
 * and column layout walks the children directly, while the grid first gathers them in a buffer
 * because it needs their number to work out its columns.
 */
#include "platform/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

namespace cab {

namespace {

Vector2 InnerSize(const Component& group, const RectOffset& padding) {
    const RectTransform* rt = group.GetComponent<RectTransform>();
    Vector2 size = rt ? rt->rect().size() : Vector2(0, 0);
    // Clamped at 0 so that padding larger than the rect cannot give children a negative size.
    return {std::max(0.0f, size.x - static_cast<float>(padding.left + padding.right)),
            std::max(0.0f, size.y - static_cast<float>(padding.top + padding.bottom))};
}

}  // namespace

// Refills and returns one buffer kept in the group, so the result holds only until the next call,
// and callers must not keep it.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    children_.clear();
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf() || o.IsBeingDestroyed()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) children_.push_back(rt);
    }
    return children_;
}

// `along` runs in the stacking direction and `across` keeps the largest child size at right angles
// to it. In a column with padding 5 at top and bottom, spacing 10 and two children 30 high, the
// children start at 5 and 45, and the content height is 80.
void HorizontalOrVerticalLayoutGroup::Layout() {
    const bool v = vertical();
    Vector2 inner = InnerSize(*this, padding);
    float along = static_cast<float>(v ? padding.top : padding.left);
    float across = 0;
    bool first = true;
    // One pass over the children (this runs every frame for every group on screen).
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf() || o.IsBeingDestroyed()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 size = rt->rect().size();
        // Control works only across the stacking direction: a column stretches widths and a row
        // stretches heights, while the size along the stack stays the child's own.
        if (childControlWidth) size.x = v ? inner.x : size.x;
        if (childControlHeight) size.y = v ? size.y : inner.y;
        // Spacing goes in front of each placed child but the first, so skipped children leave no
        // gap and none trails at the end.
        if (!first) along += spacing;
        first = false;
        if (v)
            rt->PlaceFromTopLeft(Rect(static_cast<float>(padding.left), along, size.x, size.y));
        else
            rt->PlaceFromTopLeft(Rect(along, static_cast<float>(padding.top), size.x, size.y));
        along += v ? size.y : size.x;
        across = std::max(across, v ? size.x : size.y);
    }
    along += static_cast<float>(v ? padding.bottom : padding.right);
    float acrossPad = static_cast<float>(v ? padding.left + padding.right : padding.top + padding.bottom);
    contentSize_ = v ? Vector2(across + acrossPad, along) : Vector2(along, across + acrossPad);
}

int GridLayoutGroup::columnCount() const {
    int n = static_cast<int>(LayoutChildren().size());
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case GridConstraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 +
            // 2) / 3 = 3 columns.
            return std::max(1, (n + rows - 1) / rows);
        }
        case GridConstraint::Flexible:
            break;
    }
    float step = cellSize.x + spacing.x;
    // Guards the division below against cells and spacing that add up to zero or less.
    if (step <= 0) return 1;
    float inner = InnerSize(*this, padding).x;
    // n cells have only n - 1 gaps, so one gap is added to the width before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. At least one column is kept even when
    // no cell fits.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

void GridLayoutGroup::Layout() {
    // Must come before the reference is taken, as columnCount refills the same child buffer.
    int cols = columnCount();
    const auto& children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, child 7 lands in column 1 of row 2, both counted from
        // 0.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        float x = static_cast<float>(padding.left) + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + spacing.y);
        children[i]->PlaceFromTopLeft(Rect(x, y, cellSize.x, cellSize.y));
    }
    int n = static_cast<int>(children.size());
    // Only occupied columns count towards the content size, so 2 children in a 5-column grid are
    // measured as 2 wide.
    int usedCols = std::min(cols, n), rows = n == 0 ? 0 : (n + cols - 1) / cols;
    auto extent = [](int count, float cell, float gap) {
        // Without the zero case, an empty grid would get a negative extent of one gap.
        return count == 0 ? 0.0f : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    };
    contentSize_ = {
        extent(usedCols, cellSize.x, spacing.x) + static_cast<float>(padding.left + padding.right),
        extent(rows, cellSize.y, spacing.y) + static_cast<float>(padding.top + padding.bottom)};
}

}  // namespace cab
