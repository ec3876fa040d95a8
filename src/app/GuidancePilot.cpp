/*
 * Finds the guidance that is active on screen and answers it by clicking its buttons or writing
 * the camera axes. HandleScreens looks at cut scenes before dialogues and serves one screen per
 * call. Look keeps its drag between calls, so it has to be called while idle is false too, or a
 * drag would not be ended.
 */
#include "app/GuidancePilot.h"

#include "guidance/ConversationScript.h"
#include "guidance/CutSceneManager.h"
#include "guidance/TUTManager.h"
#include "guidance/TUTTrigger.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace cab::app {

namespace {

constexpr double kLookSeconds = 0.5;
constexpr double kLookPause = 1.5;

bool Shown(const SceneObject* o) {
    return o && o->activeInHierarchy();
}

// The first shown, usable button at or below `root`.
Button* ShownButton(SceneObject* root) {
    if (!Shown(root)) return nullptr;
    if (Button* b = root->GetComponent<Button>(); b && b->IsEnabled()) return b;
    for (int k = 0; k < root->transform().childCount(); ++k)
        if (Button* b = ShownButton(&root->transform().GetChild(k)->gameObject())) return b;
    return nullptr;
}

}  // namespace

bool GuidancePilot::HandleScreens(bool ready, bool& acted) {
    for (CutSceneManager* cut : cuts_.All()) {
        if (!Shown(&cut->gameObject()) || !cut->Playing() || !Shown(cut->CutSceneUI.Get())) continue;
        // When not ready the screen still holds the player, so the result is true and `acted`
        // stays as the caller set it.
        if (ready)
            if (Button* skip = ShownButton(cut->CutSceneUI.Get())) acted = skip->Click();
        return true;
    }
    for (ConversationScript* talk : talks_.All()) {
        if (!Shown(&talk->gameObject()) || !Shown(talk->ConversationUI.Get())) continue;
        Button* next = talk->Next_Button.Get();
        if (ready && next && Shown(&next->gameObject())) acted = next->Click();
        return true;
    }
    return false;
}

bool GuidancePilot::MessageUp() const {
    TUTManager* tut = TUTManager::instance.Get();
    return tut && tut->TUTActive && Shown(tut->MSG.Get());
}

bool GuidancePilot::PressMessageButton(bool ready) {
    if (!ready || !MessageUp()) return false;
    // MessageUp has just shown that neither the instance nor MSG is null.
    SceneObject* box = TUTManager::instance.Get()->MSG.Get();
    // The search starts at the children, so a Button on the box itself is not pressed.
    for (int k = 0; k < box->transform().childCount(); ++k)
        if (Button* b = ShownButton(&box->transform().GetChild(k)->gameObject())) return b->Click();
    return false;
}

SceneObject* GuidancePilot::Marker() const {
    for (TUTTrigger* trigger : markers_.All())
        if (Shown(&trigger->gameObject()) && !trigger->Done) return &trigger->gameObject();
    return nullptr;
}

void GuidancePilot::Look(bool idle, double now) {
    const bool looking = now < lookUntil_;
    // A drag started at now = 10 lasts until 10.5, and the next may start at 12. Once started it
    // runs out even if `idle` turns false.
    if (!looking && idle && MessageUp() && now >= nextLook_) {
        lookUntil_ = now + kLookSeconds;
        nextLook_ = lookUntil_ + kLookPause;
    }
    const bool drag = now < lookUntil_;
    if (drag == dragging_) return;  // the pad is left alone outside the pilot's own drags
    dragging_ = drag;
    Input::SetAxis("Horizontal2", drag ? 0.35f : 0.0f);
    Input::SetAxis("Vertical2", drag ? 0.12f : 0.0f);
}

}  // namespace cab::app
