#pragma once
// The tutorial flight's sequencer. It plays the authored steps (TutElement) in order: each shows its
// object, then after `waitForMSG` its message (freezing the cabin if the step pauses), waits until
// the step's action is reported, then until the step may be left (AutoContinue, or a TUTTrigger the
// player walks into). Actions are reported with CompleteAction by buttons and triggers of the scene,
// each sender once per scene, and by the manager itself once the joystick and the touch pad have
// each been used long enough. The end of the last step writes "TUTDone"; from then on the sequence
// never starts again and reports are ignored. LoadGamePlay hands over to the flight.
//
// A step whose action is reported before its message is up never shows it: the message goes with
// its step, so a late message cannot pause the cabin of the step after it. A report that comes
// while no step awaits its action (the player did a later step's action ahead of it, or the
// joystick was used up while the current step waited for its marker) is held for the next step
// that awaits one, which then completes at once: every report completes one step, so no step can be
// left waiting for a report that was spent before it began.
#include <string>
#include <vector>

#include "guidance/TutElement.h"
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
class Transform;
}  // namespace cab

class TUTManager : public cab::Component {
public:
    static inline cab::Ref<TUTManager> instance;
    std::vector<TutElement> UIElements;
    bool AutoStart = false;
    float TouchInputTime = 0.2f;
    float JoyStickTime = 0.5f;
    cab::Ref<cab::SceneObject> MSG;
    cab::Ref<cab::Text> MSG_Txt;
    cab::BoundEvent TUTCompletionEvent;
    bool waiting = false;
    bool TUTActive = false;
    std::vector<cab::Ref<cab::SceneObject>> hideUI;
    cab::Ref<cab::SceneObject> Curosr;
    cab::Ref<cab::SceneObject> Curosr1;
    std::vector<cab::Ref<cab::Transform>> usedElements;
    bool JoyStickDone = false;
    bool TouchDone = false;
    float touchTime = 0;
    float jsTime = 0;

    // The step being played (an entry of UIElements), or nullptr before the first and after the last.
    TutElement* CurrentElement();
    int CurrentElementIndex() const { return current_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartTUT();
    void CompleteAction(cab::Transform* sendor);
    void LoadGamePlay();
    bool AlreadyUsedElement(const cab::Transform* t) const;
    void ElementCompletion(TutElement& elmnt);

    CAB_COMPONENT(TUTManager, cab::Component);

private:
    void Begin();
    cab::Routine TUTRoutine();
    cab::Routine ShowCurrentElement(size_t index);
    void SetPaused(bool paused);

    int current_ = -1;
    int heldReports_ = 0;
    bool started_ = false;
    bool pausedHere_ = false;  // this manager set the time scale to 0 and has not given it back
    cab::RoutineHandle message_;
};
