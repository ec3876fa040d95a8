/*
 * Plays CutSceneManager sequences in a headless world and measures them in game time. MakeCutScene
 * prepares an inactive manager with its overlay, camera and caption label, AddState appends timed
 * states whose events write to the recorder, and Play activates the object and ticks once. When
 * then steps the world until a condition holds and returns the time, which the tests compare with
 * the start within a few ticks. The once-only tests also depend on the Cutscene key in the
 * settings store, which outlives a world.
 */
#include "guidance/CutSceneManager.h"

#include "GuidanceFixture.h"
#include "platform/LogCapture.h"
#include "platform/audio/AudioSource.h"
#include "state/SavedKeys.h"

namespace {

class CutSceneManagerTest : public GuidanceFixture {
protected:
    // A cut scene on an inactive object (so its fields are set before it starts), with its
    // controls, overlay, camera and caption label.
    CutSceneManager* MakeCutScene(bool playOnlyOnce = false) {
        cab::SceneObject* o = Object("CutScene", nullptr, false);
        auto* cut = o->AddComponent<CutSceneManager>();
        cut->PlayOnlyOnce = playOnlyOnce;
        cut->PlayerControlls = Object("Controls");
        cut->CutSceneUI = Object("CutSceneUI", nullptr, false);
        cut->CutSceneCamera = Object("CutSceneCamera", nullptr, false);
        cut->CutSceneText = Child<cab::Text>("Caption", cut->CutSceneUI.Get());
        cut->CutSceneOverEvent = Notes("over");
        return cut;
    }
    // The three events carry the state's name, so one list of notes gives the order across states.
    // The reference is good until the next AddState, which may move the vector's elements.
    CutSceneState& AddState(CutSceneManager* cut, float seconds, const std::string& name) {
        CutSceneState s;
        s.StateTime = seconds;
        s.DoSomeThingAfter = 100;  // by default never due
        s.vCam = Object(name + "Rig", nullptr, false);
        s.OnStart = Notes(name + " start");
        s.OnEnd = Notes(name + " end");
        s.DoSomeThing = Notes(name + " action");
        cut->SceneStates.push_back(std::move(s));
        return cut->SceneStates.back();
    }
    void Play(CutSceneManager* cut) {
        cut->gameObject().SetActive(true);
        world->Tick();  // Start
    }
    // Ticks until `done` holds; the game time then, or -1 after `limit` seconds.
    template <class F>
    double When(F done, double limit = 10) {
        // The condition is tested before each tick, so one that already holds returns the present
        // time without advancing. The default limit of 10 allows 600 ticks.
        for (int k = 0; k < limit * 60; ++k) {
            if (done()) return Now();
            world->Tick();
        }
        // Game time does not go below zero, so -1 cannot be mistaken for a real moment, and a
        // timeout also fails the EXPECT_NEAR checks.
        return -1;
    }
};

TEST_F(CutSceneManagerTest, TwoStatesOfTwoAndThreeSecondsEndFiveSecondsInWithOneEvent) {
    CutSceneManager* cut = MakeCutScene();
    AddState(cut, 2, "first");
    AddState(cut, 3, "second");
    Play(cut);
    const CutSceneState& first = cut->SceneStates[0];
    const double started = Now() - 1.0 / 60;  // the start ran in the tick just done
    EXPECT_FALSE(cut->PlayerControlls->activeSelf());
    EXPECT_TRUE(cut->CutSceneUI->activeSelf());
    EXPECT_TRUE(cut->CutSceneCamera->activeSelf());
    EXPECT_TRUE(first.vCam->activeSelf()) << "the rig is live during its state only";

    const double over = When([&] { return cut->completed; });
    // The states last 2 + 3 = 5 seconds; one and a half ticks of tolerance allow for a wait that
    // ends on a whole tick.
    EXPECT_NEAR(over - started, 5.0, 1.5 / 60);
    EXPECT_FALSE(first.vCam->activeSelf());
    EXPECT_FALSE(cut->SceneStates[1].vCam->activeSelf());
    EXPECT_TRUE(cut->PlayerControlls->activeSelf());
    EXPECT_FALSE(cut->CutSceneUI->activeSelf());
    EXPECT_FALSE(cut->CutSceneCamera->activeSelf());
    Seconds(3);
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"first start", "first end", "second start", "second end", "over"}));
    // The index ends one past the last state, so 2 for two states.
    EXPECT_EQ(cut->StateIndex, 2);
    cut->StartCutScene();  // once per instance
    world->Tick();
    EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "over"), 1);
}

TEST_F(CutSceneManagerTest, TheDelayedActionRunsInsideItsStateAndIsDroppedPastIt) {
    for (float after : {1.0f, 3.0f}) {
        SCOPED_TRACE(after);
        // Both delays share one test body, so the fixture is rebuilt by hand. Otherwise the second
        // pass would see the first pass's notes and world.
        TearDown();
        SetUp();
        CutSceneManager* cut = MakeCutScene();
        AddState(cut, 2, "only").DoSomeThingAfter = after;
        Play(cut);
        const double started = Now() - 1.0 / 60;
        // Four seconds outlast both the 2-second state and the 3-second delay, so a result of -1
        // means the action was dropped, not that it was still to come.
        const double action = When([&] { return !Notes().empty() && Notes().back() == "only action"; }, 4);
        if (after < 2) {
            EXPECT_NEAR(action - started, 1.0, 1.5 / 60);
        } else {
            EXPECT_EQ(action, -1);
        }
        EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "only action"), after < 2 ? 1 : 0);
    }
}

TEST_F(CutSceneManagerTest, ACaptionIsTypedACharacterAtATimeAndClearedAfterItsTime) {
    CutSceneManager* cut = MakeCutScene();
    AddState(cut, 3, "talk").texts = {StateText{1.0f, 0.5f, "Hi"}};
    cab::Text* caption = cut->CutSceneText.Get();
    caption->text = "left over";
    // The capture has to exist before Play, because the first message is logged during the start.
    cab::LogCapture log;
    Play(cut);
    const double started = Now() - 1.0 / 60;
    EXPECT_EQ(caption->text, "") << "cleared at the start";
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Text Cleared At Start").size(), 1u);
    const double h = When([&] { return caption->text == "H"; });
    const double hi = When([&] { return caption->text == "Hi"; });
    const double cleared = When([&] { return caption->text.empty(); });
    // Whole ticks: each wait ends on the first tick at or past its time.
    EXPECT_NEAR(h - started, 0.5, 1.5 / 60);
    // The times add up from a 0.5 s delay, 0.03 s per character and a 1 s hold: "H" at 0.5, "Hi"
    // at 0.53, cleared at 0.5 + 2 * 0.03 + 1 = 1.56. Each further wait is rounded up to a whole
    // tick, so the tolerance grows from check to check.
    EXPECT_NEAR(hi - started, 0.53, 2.0 / 60);
    EXPECT_NEAR(cleared - started, 1.56, 3.0 / 60);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Text Cleared AT End").size(), 1u);
}

TEST_F(CutSceneManagerTest, CaptionsRunOnUntilAStateWithCaptionsOfItsOwnStarts) {
    CutSceneManager* cut = MakeCutScene();
    // The 5-second hold is far longer than the 1-second state, so the caption is still up when the
    // next state begins.
    AddState(cut, 1, "one").texts = {StateText{5.0f, 0.0f, "Long"}};
    AddState(cut, 1, "quiet");
    AddState(cut, 1, "three").texts = {StateText{5.0f, 0.2f, "New"}};
    cab::Text* caption = cut->CutSceneText.Get();
    Play(cut);
    Seconds(1.5);  // in the state without captions
    EXPECT_EQ(cut->currentStateIndex(), 1);
    EXPECT_EQ(caption->text, "Long") << "left as the earlier state's captions have it";
    // About 2.1 s in, the third state has begun but its 0.2 s caption delay has not passed. The
    // empty label therefore shows that the old caption was removed by the new routine, not typed
    // over.
    Seconds(0.6);  // the third state has started: its routine begins from an empty label
    EXPECT_EQ(cut->currentStateIndex(), 2);
    EXPECT_EQ(caption->text, "");
    Seconds(0.5);
    EXPECT_EQ(caption->text, "New");
}

TEST_F(CutSceneManagerTest, SkipEndsTheStateFinishesAndPlaysNothingMore) {
    CutSceneManager* cut = MakeCutScene();
    AddState(cut, 2, "first").texts = {StateText{1.0f, 0.0f, "Welcome aboard"}};
    cut->SceneStates[0].DoSomeThingAfter = 1.5f;
    AddState(cut, 2, "second");
    // Added before Play and not assigned to TypeSound, so the manager has to find it on its own
    // object.
    auto* sound = cut->gameObject().AddComponent<cab::AudioSource>();
    Play(cut);
    EXPECT_EQ(cut->TypeSound.Get(), sound) << "the manager's own audio source types";
    // After 0.2 s the 14-character caption is still being typed, so Skip has to stop a running
    // routine and not just clear a finished text.
    Seconds(0.2);
    ASSERT_FALSE(cut->CutSceneText->text.empty());
    cut->Skip();
    EXPECT_TRUE(cut->completed);
    EXPECT_EQ(cut->CutSceneText->text, "");
    EXPECT_FALSE(cut->SceneStates[0].vCam->activeSelf());
    EXPECT_TRUE(cut->PlayerControlls->activeSelf());
    EXPECT_FALSE(cut->CutSceneUI->activeSelf());
    // Five seconds pass both the action due at 1.5 s and the time the second state would have
    // taken; neither may leave a note.
    Seconds(5);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"first start", "first end", "over"}));
    EXPECT_EQ(cut->CutSceneText->text, "") << "the caption routine went with the skip";
    cut->Skip();
    EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "over"), 1);
}

TEST_F(CutSceneManagerTest, AOnceOnlyCutScenePlaysOnceAcrossScenesAndRuns) {
    CutSceneManager* first = MakeCutScene(/*playOnlyOnce=*/true);
    AddState(first, 1, "opening");
    Play(first);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Cutscene, 0), 1) << "written as it starts";
    Seconds(2);
    ASSERT_TRUE(first->completed);

    // Another once-only cut scene in the next scene of the run, then in a later run.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "a later run" : "the next scene");
        // The old world is destroyed before the new one is built; a plain assignment would have
        // both alive for a moment. The recorder went with the old world, so it is created again,
        // which also empties the notes.
        world.reset();
        world = std::make_unique<cab::World>();
        recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
        if (restart) cab::SettingsStore::Reopen();
        CutSceneManager* other = MakeCutScene(/*playOnlyOnce=*/true);
        AddState(other, 1, "other");
        Play(other);
        EXPECT_EQ(Notes(), (std::vector<std::string>{"over"})) << "skipped, the scene goes on";
        EXPECT_FALSE(other->gameObject().activeSelf());
        EXPECT_TRUE(other->PlayerControlls->activeSelf());
        EXPECT_FALSE(other->CutSceneUI->activeSelf());
    }

    // One that is not marked plays whatever the flag says.
    world.reset();
    world = std::make_unique<cab::World>();
    recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
    CutSceneManager* always = MakeCutScene();
    AddState(always, 1, "always");
    Play(always);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"always start"}));
}

// With no state 0 to play, the manager logs an error but still completes and fires its event, so
// whatever waits for the end of the cut scene is not left hanging.
TEST_F(CutSceneManagerTest, ACutSceneWithoutStatesGoesOnAtOnce) {
    CutSceneManager* cut = MakeCutScene();
    cab::LogCapture log;
    Play(cut);
    EXPECT_TRUE(cut->completed);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"over"}));
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "CutScene", "no state 0").size(), 1u);
}

TEST_F(CutSceneManagerTest, StartedByTheSceneWhenNotPlayingOnStart) {
    CutSceneManager* cut = MakeCutScene();
    cut->PlayOnStart = false;
    AddState(cut, 1, "only");
    Play(cut);
    Seconds(2);
    EXPECT_TRUE(Notes().empty());
    cut->StartCutScene();
    Seconds(2);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"only start", "only end", "over"}));
    // The key is written for once-only cut scenes; an ordinary one must not mark them as seen.
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::Cutscene));
}

}  // namespace
