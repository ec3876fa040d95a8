#pragma once
// One state of a cut scene, authored in the scene data: how long it lasts, its camera rig (live only
// during the state), its captions, and its events (at the start, `DoSomeThingAfter` seconds in, at
// the end).
#include <vector>

#include "guidance/StateText.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/SceneObject.h"

class CutSceneState {
public:
    float StateTime = 0;
    float DoSomeThingAfter = 0;
    // Without a rig the camera holds the shot it has.
    cab::Ref<cab::SceneObject> vCam;
    std::vector<StateText> texts;
    cab::BoundEvent DoSomeThing;
    cab::BoundEvent OnStart;
    cab::BoundEvent OnEnd;

    void StartState();
    void EndState();

    CAB_RECORD(CutSceneState) {
        t.Field("StateTime", &CutSceneState::StateTime);
        t.Field("DoSomeThingAfter", &CutSceneState::DoSomeThingAfter);
        t.Field("vCam", &CutSceneState::vCam);
        t.Field("texts", &CutSceneState::texts);
        t.Field("DoSomeThing", &CutSceneState::DoSomeThing);
        t.Field("OnStart", &CutSceneState::OnStart);
        t.Field("OnEnd", &CutSceneState::OnEnd);
    }
};
