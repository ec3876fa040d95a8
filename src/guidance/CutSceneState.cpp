/*
 * Switches the state's camera rig on or off before invoking the matching event, so listeners find
 * the rig already changed.
 */
#include "guidance/CutSceneState.h"

void CutSceneState::StartState() {
    if (cab::SceneObject* rig = vCam.Get()) rig->SetActive(true);
    OnStart.Invoke();
}

void CutSceneState::EndState() {
    if (cab::SceneObject* rig = vCam.Get()) rig->SetActive(false);
    OnEnd.Invoke();
}
