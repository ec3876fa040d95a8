/*
 * Checks how a level's record drives its flight: the briefing, the sub-tasks, the served orders
 * and the typed conversation. ConstantClass::LevelNumber picks the record, and UpdateTask moves a
 * shared index through its tasks until the last one completes the level. Served orders are counted
 * separately and reach the tasks through two events bound to UpdateTask. Each test adds its
 * records while the manager's object is inactive, then calls Begin to wake it and run the first
 * tick. The level flow on the same object supplies the end panels and the controls that a
 * conversation hides.
 */
#include "progression/ObjectiveManager.h"

#include "ProgressionFixture.h"
#include "platform/LogCapture.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "progression/LevelManager.h"
#include "progression/ProgressionTypes.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"
#include "service/ServiceTypes.h"

namespace {

// Builds one ObjectiveManager with its panels, labels, sound and order manager. What the manager
// is expected to switch on starts off, so a change seen in a test is the manager's doing.
class ObjectiveManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        RegisterServiceTypes();
        RegisterProgressionTypes();
        // Cleared before the new manager is built as well as in TearDown, so that an instance left
        // by another test cannot stand in for it.
        ObjectiveManager::instance.Reset();
        LevelManager::instance.Reset();

        cab::SceneObject* o = nullptr;
        // Stays inactive until Begin, which gives each test time to add levels and fill in further
        // fields before the manager wakes.
        objectives = Inactive<ObjectiveManager>("Objectives", o);
        object = o;
        objectives->ObjectivePanel = Object("ObjectivePanel");
        objectives->SubObjectivePlaceHolder = Child<cab::Text>("SubTasks");
        objectives->ConversationPlaceHolderParent = Object("ConversationBox");
        objectives->ConversationPlaceHolderParent->SetActive(false);
        objectives->ConversationPlaceHolder = Child<cab::Text>("ConversationText");
        objectives->LetterTypingSound = Child<cab::AudioSource>("Typing");
        // With playOnAwake the typing sound could already be running, and the later isPlaying
        // check would prove nothing. The silent clip gives the source something to play without an
        // audio file.
        objectives->LetterTypingSound->playOnAwake = false;
        objectives->LetterTypingSound->clip = cab::AudioClip::Silent("type", 0.1f);
        objectives->instbar_1 = Object("Bar1");
        objectives->instbar_2 = Object("Bar2");
        objectives->instbar_1->SetActive(false);
        objectives->instbar_2->SetActive(false);
        auto* orders = Child<CustomerOrderManager>("Orders");
        // Off at first, because closing the briefing is what should enable the order manager and
        // start the service.
        orders->SetEnabled(false);
        objectives->orderManager = orders;
    }
    void TearDown() override {
        // Some tests stop time, and the scale is static, so it goes back to 1 for the next test.
        cab::Time::timeScale = 1;
        ObjectiveManager::instance.Reset();
        LevelManager::instance.Reset();
        ProgressionFixture::TearDown();
    }

    // Appends a record, so the first call makes level index 0, the next index 1. Treat the
    // returned reference as valid until the next AddLevel, since a growing list may move its
    // records; tests that keep it add a single level.
    LevelObjectives& AddLevel(std::vector<std::string> tasks, int serveCount = 0,
                              std::vector<std::string> conversation = {}) {
        LevelObjectives record;
        // Despite its name, SubTaskCount holds the task texts; their number is its size.
        record.SubTaskCount = tasks;
        // One hidden marker for each task keeps SubTaskObjects as long as the texts, which the
        // manager checks when it starts.
        for (auto& task : tasks) {
            cab::SceneObject* marker = Object("Task " + task);
            marker->SetActive(false);
            record.SubTaskObjects.emplace_back(marker);
        }
        record.OrderServeCount = serveCount;
        record.ConversationText = std::move(conversation);
        objectives->_levelObjectives.push_back(std::move(record));
        return objectives->_levelObjectives.back();
    }

    // The level flow on the same object, as in the gameplay scene (it answers DisableControls).
    LevelManager* AddLevelFlow() {
        // Call before Begin, so that the flow and the objectives wake together on the same object.
        auto* flow = object->AddComponent<LevelManager>();
        flow->PanelParent = Object("PanelParent");
        flow->LevelCompletePanel = Object("Complete");
        flow->LevelFailPanel = Object("Fail");
        flow->PanelParent->SetActive(false);
        flow->LevelCompletePanel->SetActive(false);
        flow->LevelFailPanel->SetActive(false);
        return flow;
    }

    void Begin() {
        // Activation wakes the scripts and the tick runs their start. Records and labels read at
        // that time must be in place before this call.
        object->SetActive(true);
        world.Tick();
    }
    std::string Typed() const { return objectives->ConversationPlaceHolder->text; }

    ObjectiveManager* objectives = nullptr;
    cab::SceneObject* object = nullptr;
};

TEST_F(ObjectiveManagerTest, ActivationLeavesTheTutorialAndPublishesTheManager) {
    AddLevel({"a"});
    ConstantClass::isTutorial = true;
    // A leftover index and the tutorial flag are planted here so that the reset on activation can
    // be seen.
    objectives->CurrentTaskIndex = 4;
    Begin();
    EXPECT_FALSE(ConstantClass::isTutorial);
    EXPECT_EQ(ObjectiveManager::instance.Get(), objectives);
    EXPECT_EQ(objectives->CurrentTaskIndex, 0);
}

TEST_F(ObjectiveManagerTest, SubTasksAdvanceAndTheLastCompletesTheLevelOneSecondLater) {
    LevelObjectives& level = AddLevel({"Serve tea", "Serve cake", "Land"});
    LevelManager* flow = AddLevelFlow();
    Begin();
    ASSERT_EQ(LevelManager::instance.Get(), flow);

    // The index goes from 0 to 1, then shows the text and marker of the task it has reached.
    objectives->UpdateTask();
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "Serve cake");
    EXPECT_TRUE(level.SubTaskObjects[1]->activeSelf());
    EXPECT_FALSE(level.SubTaskObjects[2]->activeSelf());
    objectives->UpdateTask();
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "Land");
    EXPECT_TRUE(level.SubTaskObjects[2]->activeSelf());

    // The index was on 2, the last task, so this call finishes the level. The flag is set at once,
    // while the panel waits.
    objectives->UpdateTask();
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "Land") << "nothing else changes";
    // The delay is 60 ticks. 59 fall just short, and 61 in total allow the wait to end on either
    // side of the exact second.
    world.Tick(59);
    EXPECT_FALSE(flow->LevelCompletePanel->activeSelf()) << "not before a second of game time";
    world.Tick(2);
    EXPECT_TRUE(flow->LevelCompletePanel->activeSelf());
    EXPECT_FALSE(flow->LevelFailPanel->activeSelf());
}

TEST_F(ObjectiveManagerTest, SubTaskListIsAppendedAfterTheLabelsText) {
    AddLevel({"A", "B"});
    Begin();
    // A known text in the label shows that the list is added to it: "T", then a line break, a dash
    // and the text for each task.
    objectives->SubObjectivePlaceHolder->text = "T";
    cab::Time::timeScale = 0;
    objectives->ObjectivePanelOKButton();
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "T\n-A\n-B");
    EXPECT_FALSE(objectives->ObjectivePanel->activeSelf());
    EXPECT_EQ(cab::Time::timeScale, 1);
}

// Served orders are counted apart from the sub-tasks; reaching the serve count and serving the
// level's last order are the two events a level binds its tasks to, each raised once.
TEST_F(ObjectiveManagerTest, ServedOrdersCountUpToTheLevelsServeCountAndRaiseTheirEventsOnce) {
    // The third task is needed: two events move the index from 0 to 2, and with two tasks the
    // second event would finish the level.
    LevelObjectives& level = AddLevel({"Serve 5", "Serve all", "spare"}, 5);
    level.SubTaskDoneObjects = {Object("Tick 1"), Object("Tick 2")};
    for (auto& tick : level.SubTaskDoneObjects) tick->SetActive(false);
    cab::SceneObject* seat = Object("Passenger");
    // An unfinished passenger in the entry for level 0 holds back EveryOrderServed until the test
    // marks the order list complete.
    auto* passenger = seat->AddComponent<CustomerBehavior>();
    CustomersPerLevel customers;
    customers.Customers.emplace_back(seat);
    objectives->orderManager->_customers.push_back(customers);
    // Both events call UpdateTask, so the task index shows how many times they were raised.
    ASSERT_TRUE(objectives->ServeCountReached.Add(*objectives, "UpdateTask"));
    ASSERT_TRUE(objectives->EveryOrderServed.Add(*objectives, "UpdateTask"));
    Begin();
    // Orders 1 to 4 raise the count and leave the index at 0. The fifth reaches the serve count
    // and moves the index to 1. The sixth changes neither: the count stays at 5 and the event is
    // not raised again.
    for (int i = 1; i <= 6; ++i) {
        objectives->CheckObjectiveStatus();
        EXPECT_EQ(objectives->ServedOrderCount, std::min(i, 5)) << "order " << i;
        EXPECT_EQ(objectives->CurrentTaskIndex, i < 5 ? 0 : 1) << "order " << i;
    }
    EXPECT_TRUE(level.SubTaskDoneObjects[0]->activeSelf()) << "the first task is ticked off";
    EXPECT_FALSE(level.SubTaskDoneObjects[1]->activeSelf());
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "Serve all");

    // The first call after this finds every order served and moves the index to 2. The second must
    // leave it there.
    passenger->isOrderListCompleted = true;  // the level's last order is served
    objectives->CheckObjectiveStatus();
    objectives->CheckObjectiveStatus();
    EXPECT_EQ(objectives->CurrentTaskIndex, 2) << "raised once";
    EXPECT_TRUE(level.SubTaskDoneObjects[1]->activeSelf());
    objectives->DisplayCompleteObjective();
    EXPECT_EQ(objectives->CurrentTaskIndex, 0);
}

// A flight lost before its last task is done stays lost.
TEST_F(ObjectiveManagerTest, TheLastTaskOfAFailedFlightCompletesNothing) {
    // With a single task, this one UpdateTask would complete the level if the failed flag were not
    // set.
    AddLevel({"only"});
    LevelManager* flow = AddLevelFlow();
    Begin();
    ConstantClass::isLevelFailed = true;
    objectives->UpdateTask();
    // 90 ticks go beyond the 60-tick delay, so a completion that was merely postponed would be
    // caught too.
    world.Tick(90);
    EXPECT_FALSE(ConstantClass::isLevelCompleted);
    EXPECT_FALSE(flow->LevelCompletePanel->activeSelf());
}

TEST_F(ObjectiveManagerTest, ConversationTypesLetterByLetterOnGameTime) {
    AddLevel({"a"}, 0, {"abc", "xyz"});
    AddLevelFlow()->ObjectsToDisable.emplace_back(Object("Joystick"));
    // 0.2 s is 12 ticks for each letter, which the tick numbers below are built on.
    objectives->letterPause = 0.2f;
    Begin();
    ConstantClass::IsInInteraction = true;
    objectives->Conversation();
    // The routine runs at once up to its first wait.
    EXPECT_TRUE(objectives->ConversationPlaceHolderParent->activeSelf());
    EXPECT_EQ(Typed(), "a");
    cab::SceneObject* joystick = object->GetComponent<LevelManager>()->ObjectsToDisable[0].Get();
    // Controls are hidden by scaling them to zero, so it is the scale and not the active state
    // that is checked.
    EXPECT_EQ(joystick->transform().localScale, cab::Vector3(0, 0, 0)) << "controls hidden while typing";

    // Time stands still at scale 0.
    cab::Time::timeScale = 0;
    world.Tick(120);
    EXPECT_EQ(Typed(), "a");
    cab::Time::timeScale = 1;

    // Letters at 0, 0.2 and 0.4 s, then the line stays 1 s more: 3 x 0.2 + 1 = 1.6 s (96 ticks) per
    // line. Checked 0.1 s either side of each step.
    struct Step {
        int tick;
        const char* typed;
    };
    int now = 0;
    // Counting from when time resumes, "b" comes at tick 12 and "c" at 24. The pause after "c"
    // ends at 36, and 60 more ticks bring "x" at 96. "y" follows at 108, "z" at 120, and the
    // conversation ends at 192. Each check sits 6 ticks from a change, so rounding in the waits
    // cannot upset it.
    for (Step step : {Step{6, "a"}, Step{18, "ab"}, Step{30, "abc"}, Step{90, "abc"}, Step{102, "x"},
                      Step{114, "xy"}, Step{126, "xyz"}, Step{186, "xyz"}}) {
        // The ticks in the table are totals, so each round advances by the difference.
        world.Tick(step.tick - now);
        now = step.tick;
        EXPECT_EQ(Typed(), step.typed) << "at tick " << step.tick;
    }
    EXPECT_TRUE(ConstantClass::IsInInteraction);
    // Tick 198 is 6 past the end at 192. The flag, the box and the controls must all have been
    // given back by then.
    world.Tick(198 - now);
    EXPECT_EQ(Typed(), "");
    EXPECT_FALSE(ConstantClass::IsInInteraction);
    EXPECT_FALSE(objectives->ConversationPlaceHolderParent->activeSelf());
    EXPECT_EQ(joystick->transform().localScale, cab::Vector3(1, 1, 1)) << "controls back after the last line";
}

TEST_F(ObjectiveManagerTest, EmptyConversationEndsAtOnceAndLaterLevelsHaveNone) {
    AddLevel({"a"}, 0, {});
    AddLevel({"a"}, 0, {"hi"});
    AddLevel({"a"}, 0, {"never"});
    AddLevelFlow();
    Begin();
    ConstantClass::IsInInteraction = true;
    objectives->Conversation();
    // No tick has run since Conversation, so an empty list must release the interaction within the
    // call itself.
    EXPECT_FALSE(ConstantClass::IsInInteraction);
    EXPECT_FALSE(objectives->ConversationPlaceHolderParent->activeSelf());

    // Index 2 does have a record with a line, so the silence comes from the level index and not
    // from missing data. The interaction flag stays as the test set it.
    ConstantClass::LevelNumber = 2;
    ConstantClass::IsInInteraction = true;
    objectives->Conversation();
    world.Tick(10);
    EXPECT_EQ(Typed(), "");
    EXPECT_TRUE(ConstantClass::IsInInteraction) << "level index 2 and later type nothing";
}

TEST_F(ObjectiveManagerTest, TapClosesTheShownPanelAndStartsOrders) {
    AddLevel({"a"});
    Begin();
    objectives->ObjectivePanel->SetActive(false);
    // The pointer goes down while the panel is hidden. It is released before the panel is shown,
    // or the held press could be taken for a new tap.
    cab::Input::FeedPointer(0, true, {10, 10});
    world.Tick();
    EXPECT_FALSE(objectives->orderManager->IsEnabled()) << "a tap while the panel is hidden does nothing";
    cab::Input::FeedPointer(0, false, {10, 10});

    objectives->ObjectivePanel->SetActive(true);
    world.Tick();
    EXPECT_TRUE(objectives->ObjectivePanel->activeSelf()) << "no tap, no change";
    // A touch this time, where the first part used the pointer.
    cab::Input::FeedTouch(0, {300, 200}, cab::TouchPhase::Began);
    world.Tick();
    EXPECT_FALSE(objectives->ObjectivePanel->activeSelf());
    EXPECT_TRUE(objectives->orderManager->IsEnabled());
    EXPECT_TRUE(objectives->instbar_1->activeSelf());
    EXPECT_TRUE(objectives->instbar_2->activeSelf());
    EXPECT_TRUE(objectives->LetterTypingSound->isPlaying());
}

// The briefing goes at any key, and its button starts the service as a tap does.
TEST_F(ObjectiveManagerTest, AnyKeyOrTheButtonClosesTheBriefingAndStartsOrders) {
    AddLevel({"a"});
    Begin();
    cab::Input::FeedKey(cab::KeyCode::Space, true);
    world.Tick();
    cab::Input::FeedKey(cab::KeyCode::Space, false);
    EXPECT_FALSE(objectives->ObjectivePanel->activeSelf());
    EXPECT_TRUE(objectives->orderManager->IsEnabled());

    // Puts back what the key press changed, so that the checks below show the button's own effect.
    objectives->orderManager->SetEnabled(false);
    objectives->instbar_1->SetActive(false);
    objectives->ObjectivePanel->SetActive(true);
    objectives->ObjectivePanelOKButton();
    EXPECT_FALSE(objectives->ObjectivePanel->activeSelf());
    EXPECT_TRUE(objectives->orderManager->IsEnabled());
    EXPECT_TRUE(objectives->instbar_1->activeSelf());
}

// The briefing text is the level's own.
TEST_F(ObjectiveManagerTest, TheBriefingSaysWhatTheLevelBrings) {
    AddLevel({"a"}).CompleteTaskDescription = "New on the menu: Coffee.";
    // SetUp leaves this label empty, so the other tests also show that the manager starts without
    // one.
    objectives->ObjectiveTextPlaceHolder = Child<cab::Text>("Briefing");
    Begin();
    EXPECT_EQ(objectives->ObjectiveTextPlaceHolder->text, "New on the menu: Coffee.");
}

TEST_F(ObjectiveManagerTest, MissingRecordsAndSubTaskObjectsAreReportedNeverIndexed) {
    LevelObjectives& level = AddLevel({"a", "b", "c"});
    // Three texts against one object. The mismatch is reported at the start, and task 1 is the
    // first to find no marker.
    level.SubTaskObjects.resize(1);  // "b" and "c" have no object
    ConstantClass::LevelNumber = 0;
    {
        // This capture ends with its block, so the report made at the start stays out of the
        // counts below.
        cab::LogCapture log;
        Begin();
        EXPECT_EQ(
            log.Find(cab::LogLevel::Error, "_levelObjectives/0 has 3 sub-tasks but 1 SubTaskObjects").size(),
            1u);
    }
    cab::LogCapture log;
    // Moves to task 1, which has a text but no marker: the label must change all the same, with
    // one error for the gap.
    objectives->UpdateTask();
    EXPECT_EQ(objectives->SubObjectivePlaceHolder->text, "b") << "the text still shows";
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "sub-task 1", "no entry in SubTaskObjects").size(), 1u);

    // A level that the records do not reach.
    ConstantClass::LevelNumber = 1;
    objectives->Conversation();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no objectives record for level index 1").size(), 1u);
    // The three calls below report the missing record once each, which makes the 3 expected. The
    // index in the message keeps them apart from the report for level 1 in the same log.
    ConstantClass::LevelNumber = 7;
    objectives->CheckObjectiveStatus();
    objectives->ShowSubObjective();
    int before = objectives->CurrentTaskIndex;
    objectives->UpdateTask();
    // The index moves on even without a record, but the level must not count as completed.
    EXPECT_EQ(objectives->CurrentTaskIndex, before + 1);
    EXPECT_FALSE(ConstantClass::isLevelCompleted);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no objectives record for level index 7").size(), 3u);

    // Past the last sub-task (served orders share the counter): reported, nothing indexed.
    ConstantClass::LevelNumber = 0;
    // UpdateTask advances before it looks, so starting at 5 it asks for sub-task 6, which a level
    // with three tasks does not have.
    objectives->CurrentTaskIndex = 5;
    objectives->UpdateTask();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "sub-task 6 of level index 0 does not exist").size(), 1u);
}

}  // namespace
