/*
 * Turns key and pad presses into focus moves and clicks on UI controls. Each Update makes one
 * choice of cancelling, moving or just refreshing the focus, and unless it cancelled it may then
 * press the focused control. Next, Move and Submit start with Refresh, which settles
 * currentSelected against the list from Candidates, and that list in turn depends on the group
 * TopGroup finds. The lists of groups and controls are kept per world and shared by these queries.
 */
#include "platform/engine/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace cab {

namespace {

// Counts the object itself as under the ancestor, so a control on the group's own object belongs
// to the group.
bool Under(const SceneObject& o, const SceneObject& ancestor) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

Vector2 Centre(const Selectable& s) {
    const RectTransform* rt = s.gameObject().GetComponent<RectTransform>();
    return rt ? rt->ScreenRect().center() : Vector2(0, 0);
}

// A control with no RectTransform, or with a zero width or height on screen, cannot hold the
// focus. Move therefore measures only controls for which Centre has a real rectangle.
bool Placed(const Selectable& s) {
    const RectTransform* rt = s.gameObject().GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->ScreenRect();
    return r.width > 0 && r.height > 0;
}

}  // namespace

void EventSystem::Awake() {
    current = this;
}

void EventSystem::OnDestroy() {
    // If another EventSystem has woken since and taken over `current`, it stays in place.
    if (current == this) current.Reset();
}

EventSystem::Kept& EventSystem::Lists() const {
    World& world = World::Current();
    // The kept lists hold a pointer to their world, so they are made anew when the current world
    // is a different one.
    if (!kept_ || kept_->world != &world) kept_ = std::make_unique<Kept>(world);
    return *kept_;
}

NavigationGroup* EventSystem::TopGroup() const {
    NavigationGroup* top = nullptr;
    for (NavigationGroup* first : Lists().groups.All()) {
        if (!ObjectsWith<NavigationGroup>::Active(*first)) continue;
        // The list gives one group per object, the first, so further groups on the same object are
        // looked up here. An openedAt of 0 does not count as open, and on a tie the earlier one in
        // scene order wins.
        for (NavigationGroup* g : first->gameObject().GetComponents<NavigationGroup>())
            if (g->openedAt() > 0 && (!top || g->openedAt() > top->openedAt())) top = g;
    }
    return top;
}

std::vector<Selectable*> EventSystem::Candidates() const {
    const NavigationGroup* top = TopGroup();
    std::vector<Selectable*> out;
    if (!top && groupsOnly) return out;
    for (Selectable* first : Lists().controls.All()) {
        if (!ObjectsWith<Selectable>::Active(*first)) continue;
        SceneObject* o = &first->gameObject();
        if (top && !Under(*o, top->gameObject())) continue;
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->navigable && s->IsInteractable() && Placed(*s)) out.push_back(s);
    }
    return out;
}

void EventSystem::Refresh() {
    NavigationGroup* top = TopGroup();
    // Compared before lastTop_ is overwritten; the other way round a change of group would never
    // be seen.
    const bool groupChanged = lastTop_.Get() != top;
    lastTop_ = top;
    std::vector<Selectable*> candidates = Candidates();
    Selectable* focused = currentSelected.Get();
    bool valid = focused && std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
    // With no panel open in a scene that leaves the keyboard to the game, a focus the game gave a
    // control of its own (SetSelected) stays while that control can have it.
    if (!top && groupsOnly && focused && !groupChanged)
        valid = focused->navigable && focused->IsInteractable() && Placed(*focused);
    if (valid && !groupChanged) return;
    // Reached when the focus is lost or the newest group changed. The group's firstSelected is
    // used only if it is a candidate now. When the last group closes under groupsOnly there are no
    // candidates, so the focus is cleared.
    Selectable* first = top ? top->firstSelected.Get() : nullptr;
    if (!first || std::find(candidates.begin(), candidates.end(), first) == candidates.end())
        first = candidates.empty() ? nullptr : candidates.front();
    // A panel that opens takes the focus to its own first control; one that stays keeps it.
    if (!valid || groupChanged) currentSelected = first;
}

bool EventSystem::Next(bool backwards) {
    Refresh();
    std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) return false;
    auto it = std::find(candidates.begin(), candidates.end(), currentSelected.Get());
    // With no focus among the candidates the index is -1: forwards gives (-1 + 1) % n = 0, the
    // first, and backwards gives n - 1, the last.
    long index = it == candidates.end() ? -1 : it - candidates.begin();
    const long n = static_cast<long>(candidates.size());
    index = backwards ? (index <= 0 ? n - 1 : index - 1) : (index + 1) % n;
    currentSelected = candidates[static_cast<size_t>(index)];
    return true;
}

bool EventSystem::Move(MoveDirection direction) {
    Refresh();
    Selectable* from = currentSelected.Get();
    if (!from) return false;
    const Vector2 origin = Centre(*from);
    Vector2 axis(0, 0);
    switch (direction) {
        case MoveDirection::Left:
            axis = {-1, 0};
            break;
        case MoveDirection::Right:
            axis = {1, 0};
            break;
        case MoveDirection::Up:
            axis = {0, 1};
            break;
        case MoveDirection::Down:
            axis = {0, -1};
            break;
    }
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Candidates()) {
        if (s == from) continue;
        const Vector2 d = Centre(*s) - origin;
        const float along = d.x * axis.x + d.y * axis.y;
        if (along <= 1.0f) continue;  // not that way
        // The sideways distance counts double: a control 100 ahead in line scores 100, while one
        // 80 ahead and 15 aside scores 80 + 30 = 110 and loses.
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Straight ahead beats a little nearer but off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (!best) return false;
    currentSelected = best;
    return true;
}

bool EventSystem::Submit() {
    Refresh();
    Selectable* s = currentSelected.Get();
    if (!s) return false;
    if (auto* button = dynamic_cast<Button*>(s)) return button->Click();
    if (auto* toggle = dynamic_cast<Toggle*>(s)) return toggle->Click();
    return false;
}

bool EventSystem::Cancel() {
    NavigationGroup* top = TopGroup();
    if (!top) return false;
    top->onCancel.Invoke();
    return true;
}

void EventSystem::Update() {
    // Read before any key is handled, so the A button is judged by the groups open at the start of
    // this tick. Return and Space are not held back by it and can press a focus the game set
    // itself.
    const bool menu = !groupsOnly || TopGroup();
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B)) {
        Cancel();
        // Leaving here keeps one tick from both cancelling and moving or pressing.
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab))
        Next();
    else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetPadButtonDown(PadButton::DpadLeft))
        Move(MoveDirection::Left);
    else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetPadButtonDown(PadButton::DpadRight))
        Move(MoveDirection::Right);
    else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetPadButtonDown(PadButton::DpadUp))
        Move(MoveDirection::Up);
    else if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetPadButtonDown(PadButton::DpadDown))
        Move(MoveDirection::Down);
    else
        Refresh();
    // A presses in menus and panels only: in a flight with none open the pad's buttons are the game's.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
        (menu && Input::GetPadButtonDown(PadButton::A)))
        Submit();
}

}  // namespace cab
