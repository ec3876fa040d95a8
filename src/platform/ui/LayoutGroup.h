#pragma once
// Layout groups place the RectTransforms of their object's active children in sibling order
// (children without a RectTransform, or inactive, are skipped and take no room). They lay out in
// LateUpdate, so clones added during a tick are placed before the frame is drawn, and on demand
// with Layout(). Positions are measured from the group's top-left corner inside its padding.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Rect.h"
#include "platform/core/TypeDesc.h"
#include "platform/scene/Component.h"

namespace cab {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    CAB_RECORD(RectOffset) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;

    // Lays out, unless nothing the last layout read has changed since: the same children (the
    // world's structure stands), each still where it was put, and the group's own settings.
    void LateUpdate() override;
    virtual void Layout() = 0;
    // The room the placed children need, padding included (for scroll contents).
    Vector2 contentSize() const { return contentSize_; }

    CAB_COMPONENT(LayoutGroup, Component) { t.Field("padding", &LayoutGroup::padding); }

protected:
    // The RectTransforms the group places, in order. Kept in a member so that the per-frame layout
    // reuses its memory; valid until the next call.
    const std::vector<RectTransform*>& LayoutChildren() const;
    // A Layout() places its children between BeginPlacing and EndPlacing, each through Place.
    void BeginPlacing();
    void Place(RectTransform& child, Rect r);
    void EndPlacing();
    // The group's inputs beyond padding and its children's rectangles: unchanged since KeepInputs?
    virtual bool SameInputs() const = 0;
    virtual void KeepInputs() = 0;
    // The group's own size less its padding.
    Vector2 InnerSize() const;
    Vector2 contentSize_{0, 0};

private:
    // Where a child was put: its anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta.
    struct Placement {
        RectTransform* rect;
        std::array<Vector2, 5> fields;
    };
    bool PlacementsStand() const;
    // The children a layout would place now are the ones placed, in the same order.
    bool SameChildren() const;

    mutable std::vector<RectTransform*> children_;
    std::vector<Placement> placed_;
    // The world's structure the placements were last found standing in; 0: none.
    mutable uint64_t placedVersion_ = 0;
    RectOffset placedPadding_;
    bool cacheable_ = false;
};

// One row or one column. Children keep their own size along the line; with childControlWidth /
// childControlHeight the size across the line is stretched to the group's inner size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Layout() override;

    CAB_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
        t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    }

protected:
    virtual bool vertical() const = 0;
    bool SameInputs() const override;
    void KeepInputs() override;

private:
    float keptSpacing_ = 0;
    bool keptControlWidth_ = false, keptControlHeight_ = false;
    Vector2 keptInner_{0, 0};
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    CAB_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

protected:
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    CAB_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

protected:
    bool vertical() const override { return false; }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
CAB_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

// Cells of cellSize, filled left to right, then top to bottom. Flexible fits as many columns as the
// group's inner width allows (at least one).
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Layout() override;
    // Columns the current layout uses.
    int columnCount() const;

    CAB_COMPONENT(GridLayoutGroup, LayoutGroup) {
        t.Field("cellSize", &GridLayoutGroup::cellSize);
        t.Field("spacing", &GridLayoutGroup::spacing);
        t.Field("constraint", &GridLayoutGroup::constraint);
        t.Field("constraintCount", &GridLayoutGroup::constraintCount);
    }

protected:
    bool SameInputs() const override;
    void KeepInputs() override;

private:
    Vector2 keptCellSize_{0, 0}, keptSpacing_{0, 0};
    GridConstraint keptConstraint_ = GridConstraint::Flexible;
    int keptConstraintCount_ = 0;
    float keptInnerWidth_ = 0;
};

}  // namespace cab
