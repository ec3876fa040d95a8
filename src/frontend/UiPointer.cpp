/*
 * Turns presses, moves, releases and wheel steps into calls on the widgets under them, using the
 * hit list UiRenderer::Draw fills. Press remembers per pointer id what was under it; Move turns
 * that into a drag or moves a slider; Release forgets the pointer and clicks if it is still over
 * the same control or link. The hit list and the positions must both be in GUI points, and Move
 * and Release ignore a pointer that has no press on record.
 */
#include "frontend/UiPointer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace cab::frontend {

namespace {

constexpr float kDragThreshold = 10.0f;  // GUI points before a press becomes a drag

template <class T>
T* InParents(SceneObject* o) {
    // Starts at the object itself and climbs to the root, so a press on a button's caption finds
    // the button.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

// The nearest control that takes clicks: a Button or a Toggle.
Selectable* Clickable(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        if (auto* b = t->gameObject().GetComponent<Button>()) return b;
        if (auto* g = t->gameObject().GetComponent<Toggle>()) return g;
    }
    return nullptr;
}

void SlideTo(Slider& s, Vector2 gui, const GuiSpace& space) {
    auto* rt = s.GetComponent<RectTransform>();
    if (!rt || !s.IsInteractable()) return;
    Rect r = rt->ScreenRect();
    // A rectangle without width would make the division below meaningless.
    if (r.width <= 0) return;
    float x = space.ToScreen(gui).x;
    // With the bar from x = 100 to 300 and values 0 to 10, a pointer at 150 gives n = 0.25 and
    // sets 2.5. Beyond either end the value stays at the limit.
    float n = std::clamp((x - r.x) / r.width, 0.0f, 1.0f);
    s.SetValue(s.minValue + n * (s.maxValue - s.minValue));
}

void ScrollBy(ScrollRect& s, Vector2 guiDelta, const GuiSpace& space) {
    float scale = 1;
    if (auto* rt = s.GetComponent<RectTransform>())
        if (Canvas* c = rt->canvas()) scale = c->scaleFactor();
    // Turns GUI points into screen pixels and then canvas units, with y flipped because GUI y runs
    // down. At 2 pixels per point and a scale factor of 2, a move of 10 down gives (0, -10).
    Vector2 d = Vector2(guiDelta.x, -guiDelta.y) * space.pixelsPerPoint / (scale > 0 ? scale : 1.0f);
    s.ScrollBy(d);
}

}  // namespace

int UiPointer::HitAt(Vector2 gui, const std::vector<UiHit>& hits) {
    // Hits are listed in drawing order, so searching from the back finds the topmost one.
    for (int i = static_cast<int>(hits.size()) - 1; i >= 0; --i)
        if (hits[i].object && hits[i].Contains(gui)) return i;
    return -1;
}

bool UiPointer::Press(int pointer, Vector2 gui, const std::vector<UiHit>& hits) {
    int i = HitAt(gui, hits);
    if (i < 0) return false;
    const UiHit& hit = hits[i];
    Held h;
    h.start = gui;
    SceneObject* o = hit.object.Get();
    h.control = Clickable(o);
    h.scroll = InParents<ScrollRect>(o);
    h.slider = InParents<Slider>(o);
    if (Text* t = o->GetComponent<Text>())
        for (const auto& l : hit.links)
            if (gui.x >= l.min.x && gui.x < l.max.x && gui.y >= l.min.y && gui.y < l.max.y) {
                h.text = t;
                h.link = l.name;
            }
    pointers_[pointer] = h;
    return true;
}

void UiPointer::Move(int pointer, Vector2 gui, Vector2 delta, const std::vector<UiHit>& hits,
                     const GuiSpace& space) {
    if (pointer == kMouse) {
        int i = HitAt(gui, hits);
        hovered_ = i >= 0 ? Clickable(hits[i].object.Get()) : nullptr;
    }
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    Held& h = it->second;
    // Without a scroll view or slider no drag begins, so a pointer may wander off a plain button
    // and come back to click it.
    if (!h.dragging && glm::length(gui - h.start) >= kDragThreshold && (h.scroll || h.slider)) {
        h.dragging = true;
        h.control = nullptr;  // a drag is no click
        h.text = nullptr;
    }
    // A slider on its own follows from the first move. Inside a scroll view it waits for the
    // threshold, and then the slider moves, not the view.
    if (h.slider && (h.dragging || !h.scroll)) {
        if (Slider* s = h.slider.Get()) SlideTo(*s, gui, space);
    } else if (h.dragging && h.scroll) {
        if (ScrollRect* s = h.scroll.Get()) ScrollBy(*s, delta, space);
    }
}

bool UiPointer::Release(int pointer, Vector2 gui, const std::vector<UiHit>& hits) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return false;
    // The entry is copied and erased before the click runs, so the pointer is already free when
    // the widget's handler is called.
    Held h = it->second;
    pointers_.erase(it);
    if (h.dragging) return false;
    int i = HitAt(gui, hits);
    SceneObject* under = i >= 0 ? hits[i].object.Get() : nullptr;
    if (Text* t = h.text.Get(); t && under == &t->gameObject()) {
        // The release must be over a rectangle of the same link name; a link wrapped over two
        // lines has two, and either one counts.
        for (const auto& l : hits[i].links)
            if (l.name == h.link && gui.x >= l.min.x && gui.x < l.max.x && gui.y >= l.min.y &&
                gui.y < l.max.y)
                return t->ClickLink(h.link);
    }
    Selectable* target = h.control.Get();
    if (!target || Clickable(under) != target) return false;
    if (auto* b = dynamic_cast<Button*>(target)) return b->Click();
    if (auto* t = dynamic_cast<Toggle*>(target)) return t->Click();
    return false;
}

bool UiPointer::Wheel(Vector2 gui, float amount, const std::vector<UiHit>& hits, const GuiSpace& space) {
    int i = HitAt(gui, hits);
    if (i < 0) return false;
    ScrollRect* s = InParents<ScrollRect>(hits[i].object.Get());
    if (!s || !s->isActiveAndEnabled()) return false;
    ScrollBy(*s, {0, amount * 40.0f}, space);
    return true;
}

UiPointerState UiPointer::State() const {
    UiPointerState s;
    s.hovered = hovered_;
    // With several pointers down, the highest id that still holds a control is the one shown
    // pressed. A drag has cleared its control, so it shows none.
    for (const auto& [id, h] : pointers_)
        if (h.control) s.pressed = h.control;
    return s;
}

}  // namespace cab::frontend
