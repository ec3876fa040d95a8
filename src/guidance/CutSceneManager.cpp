/*
 * Plays a cut scene as a row of timed states, then hands control back to the player. StartCutScene
 * swaps the controls for the cut-scene UI and camera and starts the state at StateIndex. Each
 * state runs up to three coroutines: typed captions, a delayed event and a timer, which ends the
 * state and moves on through StateCompletd. After the last state, or on Skip, FinishCutScene
 * restores the controls and fires CutSceneOverEvent, and completed bars a replay.
 */
#include "guidance/CutSceneManager.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

void CutSceneManager::Reflect(cab::TypeBuilder<CutSceneManager>& t) {
    t.Field("PlayOnStart", &CutSceneManager::PlayOnStart);
    t.Field("PlayOnlyOnce", &CutSceneManager::PlayOnlyOnce);
    t.Field("PlayerControlls", &CutSceneManager::PlayerControlls);
    t.Field("CutSceneUI", &CutSceneManager::CutSceneUI);
    t.Field("CutSceneCamera", &CutSceneManager::CutSceneCamera);
    t.Field("CutSceneText", &CutSceneManager::CutSceneText);
    t.Field("SceneStates", &CutSceneManager::SceneStates);
    t.Field("CutSceneOverEvent", &CutSceneManager::CutSceneOverEvent);
    t.Field("completed", &CutSceneManager::completed);
    t.Field("StateIndex", &CutSceneManager::StateIndex);
    t.Field("TypeSound", &CutSceneManager::TypeSound);
    // The registered name currentState maps to currentStateIndex, not to the C++ currentState(),
    // which returns a pointer to the state.
    t.Property("currentState", &CutSceneManager::currentStateIndex);
    t.Method("StartCutScene", &CutSceneManager::StartCutScene);
    t.Method("StateCompletd", &CutSceneManager::StateCompletd);
    t.Method("FinishCutScene", &CutSceneManager::FinishCutScene);
    t.Method("Skip", &CutSceneManager::Skip);
}

namespace {

// Seconds between characters: a caption of 100 characters takes at least 3 seconds to type.
constexpr float kLetterPause = 0.03f;

void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}

// Bytes of the UTF-8 character that starts at `s[i]` (a stray byte counts as one character).
size_t CharLength(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is 0xE, so 3. A
    // character cut off by the end of the string, or with a bad continuation byte, falls back to
    // 1, so the caller still advances.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

CutSceneState* CutSceneManager::currentState() {
    if (current_ < 0 || current_ >= static_cast<int>(SceneStates.size())) return nullptr;
    return &SceneStates[static_cast<size_t>(current_)];
}

void CutSceneManager::Start() {
    // An audio source on this object takes precedence over the TypeSound set in the scene data.
    if (cab::AudioSource* own = GetComponent<cab::AudioSource>()) TypeSound = own;
    if (!PlayOnStart) return;
    if (!PlayOnlyOnce) {
        StartCutScene();
        return;
    }
    // Managers with PlayOnlyOnce share this one key, so the first to play marks it for the others
    // as well. On a later run the over event still fires, since the scene may be waiting for it.
    if (cab::SettingsStore::GetInt(SavedKeys::Cutscene, 0) != 0) {
        CutSceneOverEvent.Invoke();
        gameObject().SetActive(false);
        return;
    }
    StartCutScene();
    // Saved as soon as playing starts, so a cut scene left halfway counts as seen.
    cab::SettingsStore::SetInt(SavedKeys::Cutscene, 1);
}

void CutSceneManager::StartCutScene() {
    if (Playing()) {
        cab::Debug::LogWarning("CutSceneManager on " + gameObject().Path() +
                               ": the cut scene is already playing");
        return;
    }
    if (completed) {
        cab::Debug::LogWarning("CutSceneManager on " + gameObject().Path() +
                               ": the cut scene has already played");
        return;
    }
    SetActive(PlayerControlls, false);
    SetActive(CutSceneUI, true);
    SetActive(CutSceneCamera, true);
    if (StateIndex < 0 || StateIndex >= static_cast<int>(SceneStates.size())) {
        // Nothing to play: the scene goes on rather than waiting for a cut scene that never ends.
        cab::Debug::LogError("CutSceneManager on " + gameObject().Path() + ": no state " +
                             std::to_string(StateIndex) + " among its " + std::to_string(SceneStates.size()) +
                             " SceneStates");
        FinishCutScene();
        completed = true;
        return;
    }
    StartSceneState(StateIndex);
}

void CutSceneManager::StartSceneState(int index) {
    if (index < 0 || index >= static_cast<int>(SceneStates.size())) return;
    CutSceneState& s = SceneStates[static_cast<size_t>(index)];
    s.StartState();
    current_ = index;
    // A state without texts leaves the captions of the state before it running; one with texts
    // stops them first, so two routines never type into the label together.
    if (!s.texts.empty()) {
        StopCoroutine(captions_);
        captions_ = StartCoroutine(ShowStateText(s.texts));
    }
    // Both waits count from the start of the state. With DoSomeThingAfter 2 and StateTime 5 the
    // event fires at 2 and the state ends at 5; with 6 and 5 the event is cancelled.
    delayed_ = StartCoroutine(WaitToDoSomeThing(index));
    timer_ = StartCoroutine(WaitForStateComplete(index));
}

cab::Routine CutSceneManager::WaitToDoSomeThing(int index) {
    if (index < 0 || index >= static_cast<int>(SceneStates.size())) co_return;
    co_await cab::WaitForSeconds(SceneStates[static_cast<size_t>(index)].DoSomeThingAfter);
    // Cleared before the event, because a listener may call Skip, and EndSceneState would then
    // stop the routine that is still running it.
    delayed_ = {};
    // The index is checked again, since SceneStates may have shrunk during the wait.
    if (index < static_cast<int>(SceneStates.size()))
        SceneStates[static_cast<size_t>(index)].DoSomeThing.Invoke();
}

cab::Routine CutSceneManager::WaitForStateComplete(int index) {
    if (index < 0 || index >= static_cast<int>(SceneStates.size())) co_return;
    co_await cab::WaitForSeconds(SceneStates[static_cast<size_t>(index)].StateTime);
    timer_ = {};  // this routine is the state timer: ending the state must not stop it under itself
    // The old state ends first: StateCompletd may start the next one, which overwrites current_
    // and both timer handles.
    EndSceneState();
    StateCompletd();
}

void CutSceneManager::EndSceneState() {
    CutSceneState* s = currentState();
    if (!s) return;
    // Stopping both keeps a late event or timer of this state from acting on the next one.
    // Captions are left alone here.
    StopCoroutine(delayed_);
    StopCoroutine(timer_);
    delayed_ = timer_ = {};
    s->EndState();
}

void CutSceneManager::StateCompletd() {
    StateIndex += 1;
    if (StateIndex >= 0 && StateIndex < static_cast<int>(SceneStates.size())) {
        // With three states, StateIndex 1 becomes 2 and plays the last; the next call makes it 3
        // and finishes.
        StartSceneState(StateIndex);
    } else if (!completed) {
        FinishCutScene();
        completed = true;
    }
}

void CutSceneManager::FinishCutScene() {
    SetActive(PlayerControlls, true);
    SetActive(CutSceneUI, false);
    SetActive(CutSceneCamera, false);
    CutSceneOverEvent.Invoke();
}

void CutSceneManager::Skip() {
    if (!Playing()) return;
    // EndSceneState does not touch captions, so they are stopped here, with the sound and the
    // half-typed text cleared too.
    StopCoroutine(captions_);
    captions_ = {};
    StopTyping();
    if (cab::Text* label = CutSceneText.Get()) label->SetText("");
    EndSceneState();
    // Moved past the end, so a later StateCompletd finds no state to start.
    StateIndex = static_cast<int>(SceneStates.size());
    FinishCutScene();
    completed = true;
}

void CutSceneManager::StopTyping() {
    if (cab::AudioSource* sound = TypeSound.Get()) sound->Stop();
}

// The texts are taken by value: the copy lives in the coroutine's frame, so the references in the
// loop stay good across the waits.
cab::Routine CutSceneManager::ShowStateText(std::vector<StateText> texts) {
    cab::Debug::Log("Text Cleared At Start ");
    if (cab::Text* label = CutSceneText.Get()) label->SetText("");
    for (const StateText& c : texts) {
        // The typing sound starts before the wait, so it also plays through TimeBeforeShow.
        if (cab::AudioSource* sound = TypeSound.Get()) sound->Play();
        co_await cab::WaitForSeconds(c.TimeBeforeShow);
        for (size_t i = 0; i < c.sText.size();) {
            const size_t n = CharLength(c.sText, i);
            // Adds one whole character, as a split UTF-8 sequence would not be valid text. The
            // label is looked up each time because it may be destroyed during a pause.
            if (cab::Text* label = CutSceneText.Get()) label->SetText(label->text + c.sText.substr(i, n));
            i += n;
            co_await cab::WaitForSeconds(kLetterPause);
        }
        StopTyping();
        co_await cab::WaitForSeconds(c.TimeToShow);
        cab::Debug::Log("Text Cleared AT End");
        if (cab::Text* label = CutSceneText.Get()) label->SetText("");
    }
}
