/*
 * Runs the tutorial as one coroutine that walks through UIElements, with a second, shorter
 * coroutine for each step's message. The two sides meet in `waiting`: the sequence raises it and
 * sleeps, and CompleteAction clears it, or counts the report in heldReports_ when no step is
 * waiting. Update turns stick and touch use into such reports. Events invoked on the way may
 * change the step list, so the coroutines work with indices and check them again after each wait
 * or event. A stored key marks the tutorial as finished and shuts off both the sequence and the
 * reports.
 */
#include "guidance/TUTManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "progression/Loading.h"
#include "services/FbAnalytics.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

void TUTManager::Reflect(cab::TypeBuilder<TUTManager>& t) {
    t.StaticField("instance", &TUTManager::instance);
    t.Field("UIElements", &TUTManager::UIElements);
    t.Field("AutoStart", &TUTManager::AutoStart);
    t.Field("TouchInputTime", &TUTManager::TouchInputTime);
    t.Field("JoyStickTime", &TUTManager::JoyStickTime);
    t.Field("MSG", &TUTManager::MSG);
    t.Field("MSG_Txt", &TUTManager::MSG_Txt);
    t.Field("TUTCompletionEvent", &TUTManager::TUTCompletionEvent);
    t.Field("waiting", &TUTManager::waiting);
    // The reflected name CurrentElement stands for the index, not for the pointer that the method
    // of the same name returns.
    t.Property("CurrentElement", &TUTManager::CurrentElementIndex);
    t.Field("TUTActive", &TUTManager::TUTActive);
    t.Field("hideUI", &TUTManager::hideUI);
    t.Field("Curosr", &TUTManager::Curosr);
    t.Field("Curosr1", &TUTManager::Curosr1);
    t.Field("usedElements", &TUTManager::usedElements);
    t.Field("JoyStickDone", &TUTManager::JoyStickDone);
    t.Field("TouchDone", &TUTManager::TouchDone);
    t.Field("touchTime", &TUTManager::touchTime);
    t.Field("jsTime", &TUTManager::jsTime);
    t.Method("StartTUT", &TUTManager::StartTUT);
    t.Method("CompleteAction", &TUTManager::CompleteAction);
    t.Method("LoadGamePlay", &TUTManager::LoadGamePlay);
}

namespace {

constexpr const char* kGamePlay = "GamePlay";

// Only the presence of the key counts, not its value, so storing 0 under it would also mark the
// tutorial as finished.
bool Finished() {
    return cab::SettingsStore::HasKey(SavedKeys::TUTDone);
}

void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// The range check covers both the -1 used outside the sequence and an index left beyond the end
// after the list was shortened.
TutElement* TUTManager::CurrentElement() {
    if (current_ < 0 || current_ >= static_cast<int>(UIElements.size())) return nullptr;
    return &UIElements[static_cast<size_t>(current_)];
}

void TUTManager::Awake() {
    ConstantClass::isTutorial = true;
    ConstantClass::SceneNumber = 2;
}

// The instance is set even when the tutorial is finished, so TUTTrigger still finds a manager; it
// then gets no current step, because current_ stays -1.
void TUTManager::Start() {
    instance = this;
    if (Finished()) return;
    if (AutoStart) Begin();
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get())
        analytics->LogEvent("Tutorial_screen_opened");
    else
        cab::Debug::LogError("TUTManager: no FbAnalytics for the event Tutorial_screen_opened");
}

void TUTManager::OnDestroy() {
    // The cabin must not stay frozen in the next scene because a paused step was left unfinished.
    SetPaused(false);
}

void TUTManager::StartTUT() {
    if (Finished()) return;
    for (auto& o : hideUI) SetActive(o, false);
    Begin();
}

void TUTManager::Begin() {
    // One sequence per scene: a second start would play the steps twice over, interleaved.
    if (started_) {
        cab::Debug::LogWarning("TUTManager on " + gameObject().Path() + ": the tutorial has already started");
        return;
    }
    started_ = true;
    StartCoroutine(TUTRoutine());
}

// Unpausing takes effect only if this manager did the pausing, so a time scale set elsewhere is
// left alone when the scene is torn down.
void TUTManager::SetPaused(bool paused) {
    if (paused) {
        cab::Time::timeScale = 0;
        pausedHere_ = true;
    } else if (pausedHere_) {
        cab::Time::timeScale = 1;
        pausedHere_ = false;
    }
}

cab::Routine TUTManager::TUTRoutine() {
    for (auto& e : UIElements) SetActive(e.UIElement, false);
    TUTActive = true;
    // The index is compared with the size on every pass, and again after each wait, because the
    // list can shrink while the coroutine sleeps.
    for (size_t k = 0; k < UIElements.size(); ++k) {
        if (UIElements[k].waitAtStart > 0) co_await cab::WaitForSeconds(UIElements[k].waitAtStart);
        if (k >= UIElements.size()) break;  // the list was cut meanwhile
        current_ = static_cast<int>(k);
        // Must be raised before the step is shown: a report set off by the step's own OnStart then
        // completes this step instead of being held for the next one.
        waiting = true;
        message_ = StartCoroutine(ShowCurrentElement(k));
        // A held report is spent only if the step is still waiting. With two held, this step takes
        // one and the next waiting step takes the other.
        if (waiting && heldReports_ > 0) {
            --heldReports_;
            waiting = false;
        }
        if (waiting) co_await cab::WaitUntil([this] { return !waiting; });
        // A message still on its way goes with its step (see the header).
        StopCoroutine(message_);
        message_ = {};
        if (k >= UIElements.size()) break;
        // current_ still points at this step here and during the wait below, which lets a
        // TUTTrigger set AutoContinue on the right element.
        ElementCompletion(UIElements[k]);
        // OnComplete may have changed the list, so the size is checked again before the element is
        // read.
        if (k < UIElements.size() && !UIElements[k].AutoContinue)
            co_await cab::WaitUntil(
                [this, k] { return k >= UIElements.size() || UIElements[k].AutoContinue; });
    }
    // Cleared before the completion event, so its listeners get no current step. The finished key
    // is written after the event; a sequence broken off earlier leaves it unset and can be played
    // again.
    current_ = -1;
    TUTCompletionEvent.Invoke();
    TUTActive = false;
    cab::SettingsStore::SetInt(SavedKeys::TUTDone, 1);
    co_await cab::NextFrame();
}

// Shows the step's object at once and its message after waitForMSG. The first reference is
// confined to its own block because OnStart may resize the list and leave it dangling; after that
// the element is looked up afresh by index. The sequence stops this coroutine when the step
// completes, which also cancels a pause that is still to come.
cab::Routine TUTManager::ShowCurrentElement(size_t index) {
    {
        TutElement& e = UIElements[index];
        SetActive(e.UIElement, true);
        e.OnStart.Invoke();
    }
    if (index >= UIElements.size()) co_return;
    if (UIElements[index].waitForMSG > 0) co_await cab::WaitForSeconds(UIElements[index].waitForMSG);
    if (index >= UIElements.size()) co_return;
    const TutElement& e = UIElements[index];
    if (cab::Text* text = MSG_Txt.Get()) text->SetText(e.MSGText);
    SetActive(MSG, true);
    if (e.Pause) SetPaused(true);
}

// The message box is hidden after OnComplete, so a listener that shows MSG has it hidden again
// straight away.
void TUTManager::ElementCompletion(TutElement& elmnt) {
    elmnt.OnComplete.Invoke();
    SetActive(MSG, false);
}

bool TUTManager::AlreadyUsedElement(const cab::Transform* t) const {
    for (const auto& used : usedElements)
        if (used.Get() == t) return true;
    return false;
}

void TUTManager::CompleteAction(cab::Transform* sendor) {
    if (Finished()) return;
    // The manager's own transform is exempt from the once-per-sender rule because Update reports
    // with it twice, once for touch and once for the joystick.
    if (sendor != &transform()) {
        if (!sendor) {
            cab::Debug::LogError(
                "TUTManager.CompleteAction: the report names no sender (a missing or removed object)");
            return;
        }
        if (AlreadyUsedElement(sendor)) return;
        usedElements.emplace_back(sendor);
    }
    if (!TUTActive) return;
    // Any report restores the time scale, whoever paused it.
    cab::Time::timeScale = 1;
    // Ownership of the pause is dropped along with it, so a later SetPaused(false) cannot undo a
    // pause that something else has set since.
    pausedHere_ = false;
    if (waiting)
        waiting = false;
    else
        ++heldReports_;  // done ahead of its step (see the header)
}

void TUTManager::Update() {
    if (!TUTActive) return;
    const float dt = cab::Time::deltaTime;
    if (!TouchDone) {
        // Both axes must be off zero in the same frame to count, but the frames need not be
        // consecutive, as the time is never reset here.
        if (cab::Input::GetAxis("Horizontal2") != 0 && cab::Input::GetAxis("Vertical2") != 0) touchTime += dt;
        if (touchTime > TouchInputTime) {
            CompleteAction(&transform());
            TouchDone = true;
        }
    }
    if (!JoyStickDone) {
        if (cab::Input::GetAxis("Horizontal") != 0 && cab::Input::GetAxis("Vertical") != 0) jsTime += dt;
        // The comparison is strict: at 0.125 s a frame and the default 0.5 s, four counted frames
        // reach the limit and the fifth passes it.
        if (jsTime > JoyStickTime) {
            CompleteAction(&transform());
            JoyStickDone = true;
        }
    }
}

void TUTManager::LoadGamePlay() {
    cab::SettingsStore::SetInt(SavedKeys::TD, 1);
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!scenes) {
        cab::Debug::LogError("TUTManager.LoadGamePlay: no scene manager to load \"GamePlay\" with");
        return;
    }
    // The panel is looked up only when the scene is in the build list, since its LoadScene takes
    // the entry's index. In the other cases the scene is loaded by name, without a panel.
    const cab::BuildEntry* gamePlay = scenes->buildList().ByName(kGamePlay);
    // The scene's loading panel shows the load when it has one.
    Loading* panel = gamePlay ? cab::World::Current().FindObjectOfType<Loading>(true) : nullptr;
    if (!panel) {
        scenes->LoadSceneAsync(kGamePlay);
        return;
    }
    panel->gameObject().SetActive(true);
    panel->LoadScene(gamePlay->index);
}
