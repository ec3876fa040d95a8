#pragma once
// One step of the tutorial flight, authored in the scene data: the object it shows, its message
// and waits, whether it pauses the game at its message, whether it may be left as soon as its
// action is done, and the events of its start and completion.
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/SceneObject.h"

class TutElement {
public:
    cab::Ref<cab::SceneObject> UIElement;
    std::string MSGText;
    float waitAtStart = 0;
    float waitForMSG = 0;
    bool Pause = false;
    // False: a TUTTrigger reached by the player gives leave to continue.
    bool AutoContinue = true;
    cab::BoundEvent OnStart;
    cab::BoundEvent OnComplete;

    CAB_RECORD(TutElement) {
        t.Field("UIElement", &TutElement::UIElement);
        t.Field("MSGText", &TutElement::MSGText);
        t.Field("waitAtStart", &TutElement::waitAtStart);
        t.Field("waitForMSG", &TutElement::waitForMSG);
        t.Field("Pause", &TutElement::Pause);
        t.Field("AutoContinue", &TutElement::AutoContinue);
        t.Field("OnStart", &TutElement::OnStart);
        t.Field("OnComplete", &TutElement::OnComplete);
    }
};
