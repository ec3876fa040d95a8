/*
 * Turns gamepad state into named input axes and button clicks once per tick. Update first decides
 * whether the pad belongs to the flight or to an open panel, then writes the four stick axes, and
 * after that handles the buttons. The galley pick is held in a Ref between ticks; the shoulder
 * buttons move it, X clicks it, and the event system's selection shows it. Clicks go through
 * Button::Click, so a pad press runs the same listeners as the on-screen button.
 */
#include "service/PadControls.h"

#include <vector>

#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using cab::Input;
using cab::PadAxis;
using cab::PadButton;

namespace {

// Accepts null, so callers can pass an unset Ref's pointer directly.
bool Pressable(const cab::Button* b) {
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

// Collects the direct children in their order and leaves out those that are hidden or cannot be
// pressed, so stepping the pick jumps over them.
std::vector<cab::Button*> Slots(const cab::SceneObject* parent) {
    std::vector<cab::Button*> out;
    if (!parent) return out;
    const cab::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        cab::Button* b = t.GetChild(i)->gameObject().GetComponent<cab::Button>();
        if (Pressable(b)) out.push_back(b);
    }
    return out;
}

void Press(cab::Button* b) {
    if (Pressable(b)) b->Click();
}

}  // namespace

void PadControls::Write(const std::string& axis, float value, float& written) {
    // Written only when it changes, so the keyboard's and the touch controls' values stand while
    // the sticks rest.
    if (value == written) return;
    written = value;
    Input::SetAxis(axis, value);
}

cab::Selectable* PadControls::picked() const {
    return pick_.Get();
}

// While a panel is open the selection belongs to it and is not touched. Otherwise the selection is
// cleared only if it is the pick, so another control's focus survives.
void PadControls::ShowPick(bool on) {
    cab::EventSystem* es = cab::EventSystem::current.Get();
    if (!es || es->TopGroup()) return;
    if (on && Pressable(pick_.Get()))
        es->SetSelected(pick_.Get());
    else if (es->currentSelected.Get() == pick_.Get())
        es->SetSelected(nullptr);
}

void PadControls::KeepInView(const cab::Button& pick) {
    cab::ScrollRect* scroll = GalleyScroll.Get();
    const auto* view = scroll ? scroll->gameObject().GetComponent<cab::RectTransform>() : nullptr;
    const auto* item = pick.gameObject().GetComponent<cab::RectTransform>();
    if (!view || !item) return;
    const cab::Rect v = view->ScreenRect(), r = item->ScreenRect();
    // A pick whose whole width is already inside the view causes no scrolling.
    if (r.x >= v.x && r.x + r.width <= v.x + v.width) return;
    // Scrolled so that the pick sits where its place in the row puts it.
    const cab::Transform* row = pick.transform().parent();
    const int n = row ? row->childCount() : 1;
    int index = 0;
    for (int i = 0; row && i < n; ++i)
        if (row->GetChild(i) == &pick.transform()) index = i;
    // The third of five children gives 2 / 4 = 0.5, the middle of the scroll range. A single child
    // would divide by zero, so it uses 0.
    scroll->SetHorizontalNormalizedPosition(n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1)
                                                  : 0.0f);
}

void PadControls::PickGalleyItem(int step) {
    std::vector<cab::Button*> slots = Slots(GalleyItems.Get());
    if (slots.empty()) {
        pick_.Reset();
        return;
    }
    const long n = static_cast<long>(slots.size());
    // -1 means that the current pick is not among the pressable slots.
    long at = -1;
    for (long i = 0; i < n; ++i)
        if (slots[static_cast<size_t>(i)] == pick_.Get()) at = i;
    // Without a pick the first slot is taken whatever the step. Adding n before the second
    // remainder keeps the result positive: with 5 slots, stepping -1 from slot 0 gives (-1 + 5) %
    // 5 = 4.
    at = at < 0 ? 0 : ((at + step) % n + n) % n;
    pick_ = slots[static_cast<size_t>(at)];
    KeepInView(*pick_.Get());
    ShowPick(true);
}

void PadControls::Update() {
    const cab::EventSystem* es = cab::EventSystem::current.Get();
    const bool panel = es && es->TopGroup();
    const bool pad = Input::activeDevice() == cab::InputDevice::Gamepad;
    // A panel takes the pad: the attendant stops and the camera rests under it.
    const bool flying = !panel && !Input::gamepadName().empty();
    Write(walkX, flying ? Input::GetPadAxis(PadAxis::LeftX) : 0.0f, written_[0]);
    Write(walkY, flying ? Input::GetPadAxis(PadAxis::LeftY) : 0.0f, written_[1]);
    Write(turnX, flying ? Input::GetPadAxis(PadAxis::RightX) * turnSpeed : 0.0f, written_[2]);
    Write(turnY, flying ? Input::GetPadAxis(PadAxis::RightY) * turnSpeed : 0.0f, written_[3]);
    // The return has to come after the writes, so that a stick held when a panel opens or the pad
    // goes away is set back to 0.
    if (!flying) return;
    // A pick that was hidden or disabled since the last tick is dropped before the buttons are
    // read, so the next press starts again at the first slot.
    if (pick_ && !Pressable(pick_.Get())) pick_.Reset();
    if (Input::GetPadButtonDown(PadButton::RightShoulder)) PickGalleyItem(1);
    if (Input::GetPadButtonDown(PadButton::LeftShoulder)) PickGalleyItem(-1);
    if (Input::GetPadButtonDown(PadButton::X)) {
        // A step of 0 with no pick selects the first slot. If there are no slots the pick stays
        // empty and Press ignores it.
        if (!pick_) PickGalleyItem(0);
        Press(pick_.Get());
    }
    if (Input::GetPadButtonDown(PadButton::A)) Press(Serve.Get());
    if (Input::GetPadButtonDown(PadButton::Y)) Press(View.Get());
    if (Input::GetPadButtonDown(PadButton::Back)) Press(ShowControls.Get());
    // Runs last to show this tick's pick. When another device was used last the ring goes away,
    // but the pick itself is kept.
    ShowPick(pad);
}
