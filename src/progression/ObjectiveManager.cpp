/*
 * Carries one flight's objectives from the briefing to the last sub-task. Start resets the
 * progress and fills the briefing; a fresh click, tap or key, or the OK button, dismisses it and
 * enables the order manager. CheckObjectiveStatus then counts served orders and raises the two
 * events, while UpdateTask ticks off sub-tasks and hands the finished level to LevelManager. The
 * record in use is looked up by ConstantClass::LevelNumber, and a missing one makes these steps
 * stop early. The typed conversation runs as a coroutine of its own.
 */
#include "progression/ObjectiveManager.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "progression/LevelManager.h"
#include "progression/PanelActions.h"
#include "service/CustomerOrderManager.h"
#include "state/ConstantClass.h"

namespace {

// The byte length of the UTF-8 character that starts at `lead`.
size_t CharLength(unsigned char lead) {
    // Tested from the highest range down: 0xC3 falls through to the third test and gives 2, 0xE2
    // gives 3. ASCII and stray continuation bytes (0x80 to 0xBF) give 1, so a loop using this
    // still moves forward.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The first mouse button or the first touch went down in this tick.
bool PrimaryPointerDown() {
    if (cab::Input::GetMouseButtonDown(0)) return true;
    return cab::Input::touchCount() > 0 && cab::Input::GetTouch(0).phase == cab::TouchPhase::Began;
}

}  // namespace

void ObjectiveManager::OnEnable() {
    // CheckRecords, called from Start, leaves out its missing-record fault while this flag is set.
    ConstantClass::isTutorial = false;
    instance = this;
}

void ObjectiveManager::Start() {
    CurrentTaskIndex = 0;
    ServedOrderCount = 0;
    everyOrderServed_ = false;
    instance = this;
    // Broken records are reported once here; every use below is guarded as well.
    for (const std::string& fault : CheckRecords()) cab::Debug::LogError(fault);
    // The briefing says what this flight brings.
    const int level = ConstantClass::LevelNumber;
    // The range is tested here rather than through CurrentObjectives, which would log again the
    // fault CheckRecords has just reported. An empty description leaves the panel's own text
    // standing.
    if (level >= 0 && level < static_cast<int>(_levelObjectives.size()))
        if (cab::Text* brief = ObjectiveTextPlaceHolder.Get();
            brief && !_levelObjectives[level].CompleteTaskDescription.empty())
            brief->text = _levelObjectives[level].CompleteTaskDescription;
}

void ObjectiveManager::Update() {
    cab::SceneObject* panel = ObjectivePanel.Get();
    const bool shown = panel && panel->activeSelf();
    // Only input that comes while the briefing is up dismisses it: the click that closed a panel
    // before it (the purser's talk) and brought it up is not one.
    const bool wasShown = briefingSeen_;
    // Stored before the early return so that a hidden panel resets it. If the panel is first seen
    // in tick 10, a click in tick 10 is ignored and one in tick 11 dismisses it.
    briefingSeen_ = shown;
    if (!shown || !wasShown) return;
    if (PrimaryPointerDown() || cab::Input::anyKeyDown()) DismissBriefing();
}

void ObjectiveManager::DismissBriefing() {
    cab::SceneObject* panel = ObjectivePanel.Get();
    if (!panel || !panel->activeSelf()) return;  // one dismissal, however many inputs came
    PanelActions::PlayButtonClick();
    panel->SetActive(false);
    if (cab::AudioSource* typing = LetterTypingSound.Get()) typing->Play();
    if (CustomerOrderManager* orders = orderManager.Get()) orders->SetEnabled(true);
    PanelActions::SetActive(instbar_1, true);
    PanelActions::SetActive(instbar_2, true);
}

// The pointer leads into _levelObjectives and holds only while that vector is not changed. Each
// failed lookup logs an error, and callers have to handle the null.
const LevelObjectives* ObjectiveManager::CurrentObjectives() const {
    int level = ConstantClass::LevelNumber;
    if (level < 0 || level >= static_cast<int>(_levelObjectives.size())) {
        cab::Debug::LogError("ObjectiveManager: no objectives record for level index " +
                             std::to_string(level) + " (" + std::to_string(_levelObjectives.size()) +
                             " records)");
        return nullptr;
    }
    return &_levelObjectives[level];
}

std::vector<std::string> ObjectiveManager::CheckRecords() const {
    std::vector<std::string> faults;
    int level = ConstantClass::LevelNumber;
    if (!ConstantClass::isTutorial && (level < 0 || level >= static_cast<int>(_levelObjectives.size())))
        faults.push_back("ObjectiveManager on " + gameObject().Path() +
                         ": no objectives record for level index " + std::to_string(level));
    // The whole list is checked, not just this flight's record. Four sub-tasks with three
    // SubTaskObjects is a fault; surplus objects pass.
    for (size_t i = 0; i < _levelObjectives.size(); ++i) {
        const LevelObjectives& record = _levelObjectives[i];
        if (record.SubTaskObjects.size() < record.SubTaskCount.size())
            faults.push_back("ObjectiveManager on " + gameObject().Path() + ": _levelObjectives/" +
                             std::to_string(i) + " has " + std::to_string(record.SubTaskCount.size()) +
                             " sub-tasks but " + std::to_string(record.SubTaskObjects.size()) +
                             " SubTaskObjects");
    }
    return faults;
}

void ObjectiveManager::CheckObjectiveStatus() {
    const LevelObjectives* record = CurrentObjectives();
    if (!record) return;
    // Counts one order per call and stops at the target. With OrderServeCount 3, the third call
    // raises ServeCountReached and a fourth leaves the count at 3. A target of 0 is equal from the
    // start, so the event is not raised.
    if (ServedOrderCount != record->OrderServeCount) {
        ServedOrderCount += 1;
        if (ServedOrderCount == record->OrderServeCount) ServeCountReached.Invoke();
    }
    CustomerOrderManager* orders = orderManager.Get();
    if (!everyOrderServed_ && orders && orders->EveryOrderServed()) {
        // Latched before the event goes out, so a handler that calls back into this method cannot
        // raise it twice.
        everyOrderServed_ = true;
        EveryOrderServed.Invoke();
    }
}

void ObjectiveManager::ObjectivePanelOKButton() {
    // The button starts the service as the tap does; the list is filled either way.
    DismissBriefing();
    PanelActions::SetActive(ObjectivePanel, false);
    cab::Time::timeScale = 1;
    ShowSubObjective();
}

void ObjectiveManager::ShowSubObjective() {
    const LevelObjectives* record = CurrentObjectives();
    cab::Text* label = SubObjectivePlaceHolder.Get();
    if (!record || !label) return;
    // Appends to the text already there: a label "Tasks" with sub-tasks A and B becomes three
    // lines, Tasks, -A and -B. Another call would add them again.
    for (const std::string& task : record->SubTaskCount) label->text += "\n-" + task;
}

// Finishes the current sub-task and moves to the next. With three sub-tasks the first call ticks
// entry 0 and shows entry 1, the second ticks 1 and shows 2, and the third ticks 2 and completes
// the level.
void ObjectiveManager::UpdateTask() {
    const LevelObjectives* record = CurrentObjectives();
    // The sub-task just done is ticked off in the list.
    if (record && CurrentTaskIndex >= 0 &&
        CurrentTaskIndex < static_cast<int>(record->SubTaskDoneObjects.size()))
        PanelActions::SetActive(record->SubTaskDoneObjects[CurrentTaskIndex], true);
    CurrentTaskIndex += 1;
    if (!record) return;
    int n = CurrentTaskIndex;
    int count = static_cast<int>(record->SubTaskCount.size());
    if (n == count) {
        // A flight already lost stays lost; its last task comes too late.
        if (ConstantClass::isLevelFailed) return;
        ConstantClass::isLevelCompleted = true;
        if (LevelManager* flow = LevelManager::instance.Get())
            flow->GameOverWait(1.0f);
        else
            cab::Debug::LogError("ObjectiveManager: last sub-task done but no LevelManager to end the level");
        return;
    }
    // Reached by a call after the last sub-task, and by a record with no sub-tasks: there the
    // first call makes n 1 while count is 0, so the level does not complete this way.
    if (n < 0 || n > count) {
        cab::Debug::LogError("ObjectiveManager: sub-task " + std::to_string(n) + " of level index " +
                             std::to_string(ConstantClass::LevelNumber) + " does not exist (" +
                             std::to_string(count) + " sub-tasks)");
        return;
    }
    // Replaces the list that ShowSubObjective built with the one current sub-task.
    if (cab::Text* label = SubObjectivePlaceHolder.Get()) label->text = record->SubTaskCount[n];
    if (n < static_cast<int>(record->SubTaskObjects.size()))
        PanelActions::SetActive(record->SubTaskObjects[n], true);
    else
        cab::Debug::LogError("ObjectiveManager: sub-task " + std::to_string(n) + " of level index " +
                             std::to_string(ConstantClass::LevelNumber) + " has no entry in SubTaskObjects");
}

// Rewinds the index alone; texts and ticks stay as they are.
void ObjectiveManager::DisplayCompleteObjective() {
    CurrentTaskIndex = 0;
}

void ObjectiveManager::Conversation() {
    // Tested before the lookup, so later levels get neither a conversation nor an error line.
    if (ConstantClass::LevelNumber >= kConversationLevels) return;
    const LevelObjectives* record = CurrentObjectives();
    if (!record) return;
    StartCoroutine(TypeText(record->ConversationText));
}

// The lines are taken by value because the coroutine outlives the call that started it. With
// letterPause at 0.1, a line of 20 characters stays about 3 seconds: 2 of typing and 1 to read.
cab::Routine ObjectiveManager::TypeText(std::vector<std::string> lines) {
    PanelActions::SetActive(ConversationPlaceHolderParent, true);
    for (const std::string& line : lines) {
        gameObject().SendMessage("DisableControls");
        for (size_t i = 0; i < line.size();) {
            // Whole characters are added, since part of a multi-byte one is not valid text. The
            // minimum clips a character cut off at the line's end: a lone 0xC3 there gives min(2,
            // 1) = 1.
            size_t length = std::min(CharLength(static_cast<unsigned char>(line[i])), line.size() - i);
            if (cab::Text* label = ConversationPlaceHolder.Get()) label->text += line.substr(i, length);
            i += length;
            if (cab::AudioSource* typing = LetterTypingSound.Get()) {
                // Stopped first so that the sound starts over with each character.
                typing->Stop();
                typing->Play();
            }
            co_await cab::WaitForSeconds(letterPause);
        }
        co_await cab::WaitForSeconds(1.0f);
        if (cab::Text* label = ConversationPlaceHolder.Get()) label->text.clear();
    }
    ConstantClass::IsInInteraction = false;
    PanelActions::SetActive(ConversationPlaceHolderParent, false);
    gameObject().SendMessage("DisableControls");
}

void ObjectiveManager::Reflect(cab::TypeBuilder<ObjectiveManager>& t) {
    t.Field("CurrentTaskIndex", &ObjectiveManager::CurrentTaskIndex);
    t.Field("letterPause", &ObjectiveManager::letterPause);
    t.Field("LetterTypingSound", &ObjectiveManager::LetterTypingSound);
    t.Field("ConversationPlaceHolderParent", &ObjectiveManager::ConversationPlaceHolderParent);
    t.Field("ConversationPlaceHolder", &ObjectiveManager::ConversationPlaceHolder);
    t.Field("ObjectivePanel", &ObjectiveManager::ObjectivePanel);
    t.Field("ObjectiveTextPlaceHolder", &ObjectiveManager::ObjectiveTextPlaceHolder);
    t.Field("SubObjectivePlaceHolder", &ObjectiveManager::SubObjectivePlaceHolder);
    t.Field("_levelObjectives", &ObjectiveManager::_levelObjectives);
    t.Field("orderManager", &ObjectiveManager::orderManager);
    t.Field("instbar_1", &ObjectiveManager::instbar_1);
    t.Field("instbar_2", &ObjectiveManager::instbar_2);
    t.Field("ServedOrderCount", &ObjectiveManager::ServedOrderCount);
    t.Field("ServeCountReached", &ObjectiveManager::ServeCountReached);
    t.Field("EveryOrderServed", &ObjectiveManager::EveryOrderServed);
    t.Method("CheckObjectiveStatus", &ObjectiveManager::CheckObjectiveStatus);
    t.Method("ObjectivePanelOKButton", &ObjectiveManager::ObjectivePanelOKButton);
    t.Method("ShowSubObjective", &ObjectiveManager::ShowSubObjective);
    t.Method("UpdateTask", &ObjectiveManager::UpdateTask);
    t.Method("DisplayCompleteObjective", &ObjectiveManager::DisplayCompleteObjective);
    t.Method("Conversation", &ObjectiveManager::Conversation);
}
