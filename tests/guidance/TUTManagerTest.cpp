/*
 * Runs TUTManager's step sequence in a headless world, feeding it the inputs it reacts to: reports
 * from scene objects, joystick and touch pad axes, and a player body entering a marker's trigger.
 * SetUp leaves the manager inactive, so a test can add steps and change settings before Begin
 * activates it and ticks once. Steps write their start and completion to the recorder, and a
 * report usually needs one more tick before the sequence moves on. Several tests also follow the
 * global time scale and the TUTDone key, which outlive the manager.
 */
#include "guidance/TUTManager.h"

#include "GuidanceFixture.h"
#include "guidance/TUTTrigger.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "state/SavedKeys.h"

namespace {

class TUTManagerTest : public GuidanceFixture {
protected:
    void SetUp() override {
        GuidanceFixture::SetUp();
        cab::SceneObject* o = Object("Tutorial", nullptr, false);
        tut = o->AddComponent<TUTManager>();
        // Lets the sequence start by itself in Begin's tick; a test that wants to call StartTUT
        // itself turns this off first.
        tut->AutoStart = true;
        tut->MSG = Object("MSG", nullptr, false);
        tut->MSG_Txt = Child<cab::Text>("Text", tut->MSG.Get());
        player = Object("Player");
        player->tag = "Player";
        player->AddComponent<cab::BoxCollider>();
        player->AddComponent<cab::Rigidbody>();
        // Far from the markers, which the tests put at z = 3, so no trigger is entered until a
        // test moves the player.
        player->transform().SetPosition({0, 0, -50});
    }

    // A step that shows `name` (an object of its own) and notes its start and completion.
    TutElement& AddStep(const std::string& name, bool autoContinue = true, bool pause = false,
                        float waitForMSG = 0) {
        TutElement e;
        // Created active, which lets a test tell whether the manager has touched the steps'
        // objects at all.
        e.UIElement = Object(name);
        e.MSGText = name + " message";
        e.Pause = pause;
        e.AutoContinue = autoContinue;
        e.waitForMSG = waitForMSG;
        e.OnStart = Notes(name + " start");
        e.OnComplete = Notes(name + " done");
        tut->UIElements.push_back(std::move(e));
        return tut->UIElements.back();
    }
    // A marker with its trigger volume at `z`.
    TUTTrigger* AddMarker(float z) {
        cab::SceneObject* marker = Object("Marker");
        marker->transform().SetPosition({0, 0, z});
        // The trigger sits on a child of the marker, and reaching it hides the parent, so marker
        // and volume disappear together.
        cab::SceneObject* volume = Object("Volume", marker);
        volume->AddComponent<cab::BoxCollider>()->isTrigger = true;
        return volume->AddComponent<TUTTrigger>();
    }
    void Begin() {
        tut->gameObject().SetActive(true);
        world->Tick();
    }
    // A button (any object of the scene) reporting the action.
    void Report(cab::SceneObject* sender) { tut->CompleteAction(&sender->transform()); }
    std::string Message() const { return tut->MSG_Txt->text; }

    TUTManager* tut = nullptr;
    cab::SceneObject* player = nullptr;
};

TEST_F(TUTManagerTest, CreationMarksTheTutorialFlightAndFinishingWritesTUTDoneOnce) {
    AddStep("Walk");
    tut->TUTCompletionEvent = Notes("completed");
    // Activation alone has to set the tutorial flag and scene number, which are checked before any
    // tick; the sequence itself starts in the tick that follows.
    tut->gameObject().SetActive(true);
    EXPECT_TRUE(ConstantClass::isTutorial);
    EXPECT_EQ(ConstantClass::SceneNumber, 2);
    world->Tick();
    EXPECT_EQ(TUTManager::instance.Get(), tut);
    EXPECT_TRUE(tut->TUTActive);
    EXPECT_TRUE(tut->waiting);
    EXPECT_EQ(Message(), "Walk message");
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::TUTDone));

    cab::SceneObject* button = Object("Button");
    Report(button);
    world->Tick();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Walk start", "Walk done", "completed"}));
    EXPECT_FALSE(tut->TUTActive);
    EXPECT_FALSE(tut->MSG->activeSelf());
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TUTDone, 0), 1);
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::TD)) << "TD is the hand-over's, not the sequence's";
}

TEST_F(TUTManagerTest, AStepThatMayNotContinueByItselfWaitsForThePlayerAtItsMarker) {
    AddStep("Walk", /*autoContinue=*/false);
    AddStep("Look");
    TUTTrigger* marker = AddMarker(3);
    Begin();
    Report(Object("Button"));
    // The report completes the step, so "Walk done" is noted, but with AutoContinue off half a
    // second of ticks must not start the next one.
    world->Tick(30);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Walk start", "Walk done"})) << "held until the marker";
    EXPECT_TRUE(marker->gameObject().activeInHierarchy());

    player->transform().SetPosition({0, 0, 3});
    // Two ticks leave room for the overlap to be noticed and for the sequence to go on from it.
    world->Tick(2);
    EXPECT_TRUE(marker->Done);
    EXPECT_FALSE(marker->transform().parent()->gameObject().activeSelf()) << "the marker goes";
    EXPECT_EQ(Notes().back(), "Look start");
}

// The reverse order of the test above: the marker turns AutoContinue on for the step still being
// played, so the later report carries straight on to "Look".
TEST_F(TUTManagerTest, AMarkerReachedBeforeTheActionLetsTheStepGoOnAsSoonAsItIsReported) {
    AddStep("Walk", /*autoContinue=*/false);
    AddStep("Look");
    AddMarker(3);
    Begin();
    player->transform().SetPosition({0, 0, 3});
    world->Tick(2);
    EXPECT_TRUE(tut->UIElements[0].AutoContinue) << "set early, on the step being played";
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Walk start"}));

    Report(Object("Button"));
    world->Tick();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Walk start", "Walk done", "Look start"}));
}

TEST_F(TUTManagerTest, OnlyBothAxesTogetherCountAsUsingTheJoystickOrTheTouchPad) {
    struct Case {
        const char* what;
        const char* x;
        const char* y;
        float xValue, yValue;
        bool reported;
    } cases[] = {
        {"joystick exactly sideways", "Horizontal", "Vertical", 1, 0, false},
        {"joystick exactly forwards", "Horizontal", "Vertical", 0, 1, false},
        {"joystick on a slant", "Horizontal", "Vertical", 0.4f, 0.7f, true},
        {"touch pad exactly sideways", "Horizontal2", "Vertical2", 0.3f, 0, false},
        {"touch pad on a slant", "Horizontal2", "Vertical2", -0.2f, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Besides giving a new world, this clears the axes and the store. A slanted case writes
        // TUTDone, and with that key left behind the next case would not start its tutorial.
        TearDown();
        SetUp();
        AddStep("Use");
        Begin();
        cab::Input::SetAxis(c.x, c.xValue);
        cab::Input::SetAxis(c.y, c.yValue);
        Seconds(2);
        // There is a single step, so one accepted report finishes the whole tutorial, and
        // TUTActive tells whether the axes were reported.
        EXPECT_EQ(!tut->TUTActive, c.reported);
        EXPECT_EQ(cab::SettingsStore::HasKey(SavedKeys::TUTDone), c.reported);
    }
}

TEST_F(TUTManagerTest, TheJoystickReportsOnceAfterItsTimeWhicheverStepIsCurrent) {
    tut->JoyStickTime = 0.5f;
    AddStep("First");
    AddStep("Second");
    Begin();
    cab::Input::SetAxis("Horizontal", 0.5f);
    cab::Input::SetAxis("Vertical", 0.5f);
    // 29 ticks are 0.483 s, just short of 0.5; the three that follow make 32 ticks, or 0.533 s,
    // which is past it.
    world->Tick(29);  // not yet more than JoyStickTime
    EXPECT_FALSE(tut->JoyStickDone);
    world->Tick(3);
    EXPECT_TRUE(tut->JoyStickDone);
    EXPECT_TRUE(tut->usedElements.empty()) << "the manager's own reports are not recorded";
    // The axes stay pushed for six times JoyStickTime, so a report that could repeat would have
    // completed "Second" as well.
    Seconds(3);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"First start", "First done", "Second start"}))
        << "held on: the joystick completes one step only";
    EXPECT_TRUE(tut->TUTActive);
}

TEST_F(TUTManagerTest, NothingAccumulatesWhileTheGameIsPaused) {
    // With no message delay the pause begins at once. At scale 0 the 120 ticks below add no game
    // time, so jsTime stays exactly 0 although both axes are pushed.
    AddStep("Walk", true, /*pause=*/true);
    Begin();
    ASSERT_EQ(cab::Time::timeScale, 0);
    cab::Input::SetAxis("Horizontal", 0.5f);
    cab::Input::SetAxis("Vertical", 0.5f);
    world->Tick(120);
    EXPECT_EQ(tut->jsTime, 0);
    EXPECT_TRUE(tut->waiting);
}

TEST_F(TUTManagerTest, ASenderCountsOncePerScene) {
    AddStep("First");
    AddStep("Second");
    Begin();
    cab::SceneObject* button = Object("Button");
    Report(button);
    world->Tick();
    ASSERT_EQ(Notes().back(), "Second start");
    Report(button);
    world->Tick(10);
    EXPECT_EQ(Notes().back(), "Second start") << "the same button again does not complete the step";
    // The repeated report is turned away before it is recorded, so the list still holds one entry;
    // a different sender is needed to complete "Second".
    EXPECT_EQ(tut->usedElements.size(), 1u);
    Report(Object("Other"));
    world->Tick();
    EXPECT_EQ(Notes().back(), "Second done");
}

TEST_F(TUTManagerTest, APausedStepFreezesTheCabinAtItsMessageUntilTheReport) {
    AddStep("Serve", true, /*pause=*/true, /*waitForMSG=*/0.5f);
    AddStep("After");
    Begin();
    EXPECT_EQ(cab::Time::timeScale, 1) << "not before the message";
    EXPECT_FALSE(tut->MSG->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(tut->MSG->activeSelf());
    EXPECT_EQ(cab::Time::timeScale, 0);
    const double frozen = Now();
    // Ticks go on at scale 0 but game time stands still, so a paused step cannot time out and has
    // to be ended by a report.
    world->Tick(300);
    EXPECT_EQ(Now(), frozen);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Serve start"}));

    Report(Object("ServeButton"));
    // Checked before the next tick: the report itself restores the time scale, while the following
    // step starts in the tick after it.
    EXPECT_EQ(cab::Time::timeScale, 1);
    world->Tick();
    EXPECT_EQ(Notes().back(), "After start");
}

TEST_F(TUTManagerTest, AMessageNotYetShownGoesWithItsStepAndPausesNothingLater) {
    AddStep("Quick", true, /*pause=*/true, /*waitForMSG=*/1.0f);
    AddStep("Next", true, false, /*waitForMSG=*/5.0f);
    Begin();
    Seconds(0.5);
    Report(Object("Button"));  // before the paused step's message is up
    // This reaches about 2.5 s. The first step's message would have been due at 1 s, and the
    // second's is due about 5 s after the report at 0.5 s, so no message may be up and nothing may
    // be paused.
    Seconds(2);
    EXPECT_EQ(cab::Time::timeScale, 1) << "the late message of the finished step must not freeze the next";
    EXPECT_FALSE(tut->MSG->activeSelf());
    EXPECT_NE(Message(), "Quick message");
    EXPECT_EQ(Notes().back(), "Next start");
}

TEST_F(TUTManagerTest, ReportsBeforeTheSequenceRunsAreRecordedButCompleteNothing) {
    tut->AutoStart = false;
    AddStep("First");
    tut->hideUI.emplace_back(Object("Joystick"));
    Begin();
    cab::SceneObject* early = Object("Early");
    // A sender is recorded even while no sequence runs. That uses it up, so its second report
    // further down leaves the first step waiting.
    Report(early);
    EXPECT_EQ(tut->usedElements.size(), 1u);
    tut->StartTUT();
    world->Tick();
    EXPECT_FALSE(tut->hideUI[0]->activeSelf());
    Report(early);
    world->Tick(5);
    EXPECT_TRUE(tut->waiting) << "the early report was used up";
    tut->StartTUT();  // a second start plays nothing twice
    Report(Object("Late"));
    world->Tick(5);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"First start", "First done"}));
}

TEST_F(TUTManagerTest, AFinishedTutorialNeverStartsAgainAndIgnoresReports) {
    // The value 0 is deliberate: the manager looks at whether the key exists, so even a stored
    // zero means finished.
    cab::SettingsStore::SetInt(SavedKeys::TUTDone, 0);  // presence is what counts
    AddStep("First");
    tut->hideUI.emplace_back(Object("Joystick"));
    Begin();
    tut->StartTUT();
    Report(Object("Button"));
    cab::Input::SetAxis("Horizontal", 1);
    cab::Input::SetAxis("Vertical", 1);
    Seconds(2);
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(tut->TUTActive);
    EXPECT_TRUE(tut->usedElements.empty());
    EXPECT_TRUE(tut->hideUI[0]->activeSelf());
    EXPECT_TRUE(tut->UIElements[0].UIElement->activeSelf())
        << "the steps' objects are left as the scene has them";
}

// The time scale is global, so a manager destroyed during a paused step must restore it or the
// next scene would start frozen. TUTDone stays unwritten, because the sequence was not finished.
TEST_F(TUTManagerTest, LeavingTheSceneInAPausedStepGivesTheTimeScaleBack) {
    AddStep("Serve", true, /*pause=*/true);
    Begin();
    ASSERT_EQ(cab::Time::timeScale, 0);
    world->Destroy(&tut->gameObject());
    EXPECT_EQ(cab::Time::timeScale, 1);
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::TUTDone));
}

TEST_F(TUTManagerTest, LoadGamePlayWritesTD) {
    Begin();
    tut->LoadGamePlay();  // no scene manager here: logged, TD still written
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TD, 0), 1);
}

}  // namespace

namespace {

TEST_F(TUTManagerTest, AnActionDoneAheadOfItsStepCompletesThatStepAsSoonAsItBegins) {
    AddStep("Walk", /*autoContinue=*/false);
    AddStep("Look");
    AddStep("Order");
    TUTTrigger* marker = AddMarker(3);
    Begin();
    cab::Input::SetAxis("Horizontal2", 0.3f);  // the camera first: it completes the walking step
    cab::Input::SetAxis("Vertical2", 0.3f);
    // 20 ticks, a third of a second, are enough for the touch pad to report, and with no other
    // input that report completes "Walk".
    world->Tick(20);
    ASSERT_TRUE(tut->TouchDone);
    // The touch pad is released before the joystick moves, so the second report can come from the
    // joystick alone.
    cab::Input::SetAxis("Horizontal2", 0);
    cab::Input::SetAxis("Vertical2", 0);
    cab::Input::SetAxis("Horizontal", 0.3f);  // walking while the step waits for its marker
    cab::Input::SetAxis("Vertical", 0.3f);
    // The joystick reports while "Walk" is complete but held at its marker, so there is no step in
    // progress for it to finish. The report has to be kept for the next step.
    world->Tick(40);
    ASSERT_TRUE(tut->JoyStickDone);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Walk start", "Walk done"}));
    player->transform().SetPosition({0, 0, 3});
    world->Tick(2);
    ASSERT_TRUE(marker->Done);
    // Reaching the marker starts "Look", and the kept report completes it at once. It counts for
    // one step, so "Order" starts and then waits for a report of its own.
    Seconds(1);
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"Walk start", "Walk done", "Look start", "Look done", "Order start"}))
        << "the joystick report spent while the walk waited completes the step after it, not nothing";
    Report(Object("Button"));
    world->Tick();
    EXPECT_FALSE(tut->TUTActive);
}

}  // namespace
