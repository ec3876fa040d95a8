#pragma once
// One level's objectives: its sub-tasks (texts, the object shown when each becomes current and the
// one shown when it is done), the conversation lines and the number of served orders it counts.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

class LevelObjectives {
public:
    std::string CompleteTaskDescription;
    std::vector<std::string> SubTaskCount;
    std::vector<cab::Ref<cab::SceneObject>> SubTaskObjects;
    std::vector<std::string> ConversationText;
    int OrderServeCount = 0;
    // Per sub-task, an object shown once that sub-task is done (its tick in the objective list);
    // optional, may be shorter than SubTaskCount.
    std::vector<cab::Ref<cab::SceneObject>> SubTaskDoneObjects;

    CAB_RECORD(LevelObjectives) {
        t.Field("CompleteTaskDescription", &LevelObjectives::CompleteTaskDescription);
        t.Field("SubTaskCount", &LevelObjectives::SubTaskCount);
        t.Field("SubTaskObjects", &LevelObjectives::SubTaskObjects);
        t.Field("ConversationText", &LevelObjectives::ConversationText);
        t.Field("OrderServeCount", &LevelObjectives::OrderServeCount);
        t.Field("SubTaskDoneObjects", &LevelObjectives::SubTaskDoneObjects);
    }
};
