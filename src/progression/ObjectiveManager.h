#pragma once
// The level's objective panel and sub-tasks: advances the current task, counts served orders up
// to the level's OrderServeCount, and types the conversation of the first two levels.
// Sub-tasks are ticked off by scene events bound to UpdateTask; the manager raises two of them
// itself: ServeCountReached when the served orders reach OrderServeCount, and EveryOrderServed when
// every passenger of the level has been served its whole list.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"
#include "progression/LevelObjectives.h"

namespace cab {
class SceneObject;
class Text;
class AudioSource;
}  // namespace cab
class CustomerOrderManager;

class ObjectiveManager : public cab::Component {
public:
    static inline cab::Ref<ObjectiveManager> instance;
    int CurrentTaskIndex = 0;
    float letterPause = 0.2f;
    cab::Ref<cab::AudioSource> LetterTypingSound;
    cab::Ref<cab::SceneObject> ConversationPlaceHolderParent;
    cab::Ref<cab::Text> ConversationPlaceHolder;
    cab::Ref<cab::SceneObject> ObjectivePanel;
    cab::Ref<cab::Text> ObjectiveTextPlaceHolder;
    cab::Ref<cab::Text> SubObjectivePlaceHolder;
    std::vector<LevelObjectives> _levelObjectives;
    cab::Ref<CustomerOrderManager> orderManager;
    cab::Ref<cab::SceneObject> instbar_1;
    cab::Ref<cab::SceneObject> instbar_2;
    // Served orders of this flight, counted up to the level's OrderServeCount. Kept apart from
    // CurrentTaskIndex: a serve is not a sub-task, and counting serves into the task index would
    // skip sub-tasks and step past the last one.
    int ServedOrderCount = 0;
    cab::BoundEvent ServeCountReached;
    cab::BoundEvent EveryOrderServed;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void CheckObjectiveStatus();
    void ObjectivePanelOKButton();
    void ShowSubObjective();
    void UpdateTask();
    void DisplayCompleteObjective();
    void Conversation();
    cab::Routine TypeText(std::vector<std::string> lines);

    // The current level's record, or nullptr (and an error line) when the level has none.
    const LevelObjectives* CurrentObjectives() const;
    // Faults of the records (a current level without one, sub-tasks without their object), as
    // error texts; empty when all is well.
    std::vector<std::string> CheckRecords() const;

    static constexpr int kConversationLevels = 2;

private:
    // Closes the briefing and starts the service: the tap anywhere, a key and the OK button alike.
    void DismissBriefing();
    bool everyOrderServed_ = false;
    bool briefingSeen_ = false;  // the briefing was up in the frame before

public:
    CAB_COMPONENT(ObjectiveManager, cab::Component);
};
