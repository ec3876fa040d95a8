#pragma once
// Plays one cut scene: the player's controls are hidden, the cut-scene camera and caption box take
// over, and the states are played one after the other, each for its StateTime, with its camera rig,
// its delayed action and its typed captions. At the end (or on Skip) the controls come back and
// CutSceneOverEvent lets the scene go on. A cut scene marked PlayOnlyOnce plays only if no such cut
// scene has started before on this installation ("Cutscene", shared by all of them); otherwise it
// is skipped at once, with CutSceneOverEvent invoked.
//
// Skip ends the running state as its time would (its rig goes, its OnEnd runs, a delayed action not
// yet due is dropped), clears the caption, plays none of the later states and finishes.
#include <vector>

#include "guidance/CutSceneState.h"
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {
class AudioSource;
class Text;
}  // namespace cab

class CutSceneManager : public cab::Component {
public:
    bool PlayOnStart = true;
    bool PlayOnlyOnce = false;
    cab::Ref<cab::SceneObject> PlayerControlls;
    cab::Ref<cab::SceneObject> CutSceneUI;
    cab::Ref<cab::SceneObject> CutSceneCamera;
    cab::Ref<cab::Text> CutSceneText;
    std::vector<CutSceneState> SceneStates;
    cab::BoundEvent CutSceneOverEvent;
    bool completed = false;
    int StateIndex = 0;
    cab::Ref<cab::AudioSource> TypeSound;

    // The state being played, or nullptr.
    CutSceneState* currentState();
    int currentStateIndex() const { return current_; }

    void Start() override;

    void StartCutScene();
    void StartSceneState(int index);
    void EndSceneState();
    void StateCompletd();
    void FinishCutScene();
    void Skip();
    bool Playing() const { return current_ >= 0 && !completed; }

    CAB_COMPONENT(CutSceneManager, cab::Component);

private:
    cab::Routine ShowStateText(std::vector<StateText> texts);
    cab::Routine WaitToDoSomeThing(int index);
    cab::Routine WaitForStateComplete(int index);
    void StopTyping();

    int current_ = -1;
    cab::RoutineHandle captions_, delayed_, timer_;
};
