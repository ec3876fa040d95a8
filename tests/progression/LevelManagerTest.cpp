/*
 * Drives one LevelManager at a time in a ticking world and checks what it does to panels, time
 * scale, mutes, stored progress, scenes and ad requests. SetUp loads an empty GamePlay scene and
 * wires the manager on an inactive object, so a test can prepare ConstantClass and the settings
 * store before Begin activates it and ticks once. Handlers that complete a level or leave the
 * scene go through Click, which runs them inside a tick. Much of the state is static and outlives
 * a test, so SetUp and TearDown both clear it. After a scene change the fixture's plain pointers
 * are stale, and tests then ask a cab::Ref whether the manager still exists.
 */
#include "progression/LevelManager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "ProgressionFixture.h"
#include "foundation/FoundationTypes.h"
#include "platform/LogCapture.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Application.h"
#include "platform/render/OrbitCamera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/ServiceTestSupport.h"
#include "platform/services/Services.h"
#include "progression/ProgressionTypes.h"
#include "progression/SmoothFollow.h"
#include "service/ServiceTypes.h"
#include "services/AdsManagerWrapper.h"
#include "state/SavedKeys.h"

namespace {

// Runs a function once, inside a tick, as a button handler runs.
struct Press : cab::Component {
    // Empty means nothing is waiting to run; Update leaves it empty again.
    std::function<void()> fn;
    void Update() override {
        // The handler is taken out of fn before it is called, so later ticks find nothing to run.
        // The call works on a temporary that owns the function, so the handler stays alive even if
        // it destroys this component along with its scene.
        if (fn) std::exchange(fn, nullptr)();
    }
    CAB_COMPONENT(Press, cab::Component) {}
};

using cab::OrbitCamera;

// A content folder with three empty scenes, so scene changes can be watched.
std::filesystem::path MakeContent() {
    // The process id keeps test programs that run side by side out of each other's folder. Tests
    // in one process share the path, so each one removes it in TearDown.
    auto dir = std::filesystem::temp_directory_path() / ("cabinora-levelflow-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before SetUp reads it. GamePlay has index 4 as the third entry: an index is not a position
    // in this list, and the tests look scenes up by name.
    std::ofstream(dir / "build.json") << R"({"scenes": [{"index": 0, "name": "Boot"},
        {"index": 1, "name": "SelectionScene"}, {"index": 4, "name": "GamePlay"}]})";
    // With no objects in the scene files, a loaded scene adds nothing of its own to what a test
    // builds.
    for (const char* name : {"Boot", "SelectionScene", "GamePlay"})
        std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
            << R"({"name": ")" << name << R"(", "objects": []})";
    return dir;
}

// Owns the content folder, the scene manager and one wired flight. A test that leaves the scene or
// destroys the flight has to call BuildFlight again before it uses flow.
class LevelManagerTest : public ProgressionFixture {
protected:
    // The order matters: types are registered before components of them are created, the content
    // exists before the scene manager reads it, and GamePlay is loaded before BuildFlight, so that
    // the flight belongs to that scene and goes away with it.
    void SetUp() override {
        ProgressionFixture::SetUp();
        RegisterFoundationTypes();
        RegisterServiceTypes();
        RegisterProgressionTypes();
        cab::Register<Press>();
        // A static reference may still hold what an earlier test in this process left there.
        LevelManager::instance.Reset();
        cab::Register<AdsManagerWrapper>();
        AdsManagerWrapper::Instance.Reset();
        AdsManagerWrapper::ResetGates();
        content = MakeContent();
        scenes.emplace(world, cab::SceneLoader(content), cab::BuildList::Read(content));
        // A fatal failure here leaves SetUp at once, and the test body is then not run, so no test
        // works with a flight that was not built.
        ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("GamePlay")));
        // The ad facade lives across scene loads, as it does from the first scene on.
        ads = world.CreateObject("Ads")->AddComponent<AdsManagerWrapper>();
        BuildFlight();
    }
    // The scene manager goes before the folder it was built on is deleted, and before the base
    // fixture takes its turn.
    void TearDown() override {
        // Many tests end on a pause or a result, which leaves the scale at 0; game time would
        // stand still in the next test.
        cab::Time::timeScale = 1;
        LevelManager::instance.Reset();
        AdsManagerWrapper::Instance.Reset();
        AdsManagerWrapper::ResetGates();
        // The opener set by the store page test refers to that test's local variables, so it must
        // not outlast the test.
        cab::Application::SetUrlOpener(nullptr);
        scenes.reset();
        std::filesystem::remove_all(content);
        ProgressionFixture::TearDown();
    }

    // Panels start hidden, so one that is found active later was shown by the code under test or
    // by the test itself.
    cab::SceneObject* Panel(const std::string& name, cab::SceneObject* parent = nullptr) {
        cab::SceneObject* o = Object(name, parent);
        o->SetActive(false);
        return o;
    }

    // Replaces flow and flowObject with a new, still inactive flight; nothing of it starts until
    // Begin. Tests call it again after a restart, a menu visit or the end of a round.
    void BuildFlight() {
        cab::SceneObject* o = nullptr;
        flow = Inactive<LevelManager>("GameManager", o);
        flowObject = o;
        // Three entries make 2 the last valid level index, which the test of the Next button on
        // the last level relies on.
        for (int i = 0; i < 3; ++i) flow->Levels.emplace_back(Panel("Level" + std::to_string(i)));
        flow->PanelParent = Panel("PanelParent");
        flow->PausePanel = Panel("Pause");
        flow->LevelCompletePanel = Panel("Complete");
        // Child order counts: the stars are child 0 and the notice is child 1, the position
        // NoticeShown reads. Another child put before them would make it look at the wrong object.
        Panel("Stars", flow->LevelCompletePanel.Get());
        Panel("MoreStarsNotice", flow->LevelCompletePanel.Get());
        flow->LevelFailPanel = Panel("Fail");
        flow->RateUsPanel = Panel("RateUs");
        flow->GamePlay = Child<cab::AudioSource>("Music");
        // Without this the music could start by itself, and the start test could not tell that the
        // manager played it.
        flow->GamePlay->playOnAwake = false;
        flow->GamePlay->clip = cab::AudioClip::Silent("music", 5);
        cab::SceneObject* rig = Object("FreeLookCam");
        rig->AddComponent<OrbitCamera>();
        // The follow script starts disabled beside the orbit camera, which matches the orbit view
        // that the camera button returns to with val 0.
        rig->AddComponent<SmoothFollow>()->SetEnabled(false);
        flow->FreeLookCam = rig;
        flow->Target_1 = Object("Target1");
        flow->Target_2 = Object("Target2");
    }

    // Level number, tutorial flag and control list have to be set before this call, because the
    // start that reads them runs in here.
    void Begin() {
        flowObject->SetActive(true);
        world.Tick();
    }
    // A button press: the handler runs inside the next tick.
    void Click(std::function<void()> handler) {
        // Each click gets its own Press object. By the time the tick returns, a scene change asked
        // for by the handler is done, so callers can read the active scene on the next line.
        Child<Press>("Press")->fn = std::move(handler);
        world.Tick();
    }
    void Complete() {
        // The handler holds a reference that can tell whether the manager still exists, where a
        // plain pointer could not.
        cab::Ref<LevelManager> alive(flow);
        Click([alive] { alive->LevelCompleteFunc(); });
    }
    // Reads the notice's own active flag, so the answer does not depend on whether the panel
    // around it is shown.
    bool NoticeShown() const {
        return flow->LevelCompletePanel->transform().GetChild(1)->gameObject().activeSelf();
    }
    // A request reaches the facade's interstitial gate, which stamps the first one of a run.
    static bool InterstitialRequested() {
        // MinValue stands for no request since the last ResetGates. As the first request is the
        // one that stamps the time, a test must reset the gates before each step it wants to judge
        // separately.
        return AdsManagerWrapper::TimeForInterAds != DateTimeUtc::MinValue;
    }
    // The default of -1 tells a key that was never written from a stored 0.
    static int Unlocked() { return cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, -1); }

    std::filesystem::path content;
    // Optional because the manager can be built only after SetUp has written the content folder.
    std::optional<cab::SceneManager> scenes;
    AdsManagerWrapper* ads = nullptr;
    // Not cleared when the scene goes; after a restart or a menu visit it is stale until
    // BuildFlight sets it.
    LevelManager* flow = nullptr;
    cab::SceneObject* flowObject = nullptr;
};

TEST_F(LevelManagerTest, StartShowsTheLevelResetsTheFlightFlagsAndLoopsTheMusic) {
    ConstantClass::LevelNumber = 1;
    // All three start out true, so finding them false afterwards proves that the start cleared
    // them.
    ConstantClass::isPaused = ConstantClass::isLevelFailed = ConstantClass::isLevelCompleted = true;
    Begin();
    EXPECT_EQ(LevelManager::instance.Get(), flow);
    EXPECT_FALSE(flow->Levels[0]->activeSelf());
    EXPECT_TRUE(flow->Levels[1]->activeSelf());
    EXPECT_FALSE(ConstantClass::isPaused || ConstantClass::isLevelFailed || ConstantClass::isLevelCompleted);
    EXPECT_EQ(ConstantClass::SceneNumber, 1);
    EXPECT_TRUE(flow->GamePlay->isPlaying());
    EXPECT_TRUE(flow->GamePlay->loop);
    // The text counts levels from one: index 1 reads "2".
    EXPECT_EQ(LevelManager::LevelText(), "2");
}

TEST_F(LevelManagerTest, TutorialAndUnknownLevelsActivateNoProps) {
    ConstantClass::isTutorial = true;
    Begin();
    for (auto& level : flow->Levels) EXPECT_FALSE(level->activeSelf());

    cab::LogCapture log;
    ConstantClass::isTutorial = false;
    ConstantClass::LevelNumber = 9;
    cab::SceneObject* o = nullptr;
    // A second manager on the same three props runs its start with index 9, which has no entry.
    // That must give one logged error and no crash. The log capture begins after the first start,
    // so only this one is counted.
    auto* second = Inactive<LevelManager>("Second", o);
    second->Levels = flow->Levels;
    o->SetActive(true);
    world.Tick();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no entry of Levels for level index 9").size(), 1u);
}

// (stored "LevelToUnlock" or none, level played, stars of levels 0..4) -> stored after, notice shown.
struct UnlockCase {
    int stored;  // -1: never written
    // Zero-based, as in ConstantClass::LevelNumber.
    int played;
    // The sum over the five levels, so 15 at most.
    int stars;
    int after;
    bool notice;
};

// An unlock stores the played index plus one. Level 5 is the gate: with 4 or 5 stored, 15 stars
// give 6, while 14 leave the stored value alone and show the notice. With 3 stored, playing level
// 5 gives 6 even with no stars, and replaying level 3 with 6 stored changes nothing.
TEST_F(LevelManagerTest, UnlockRules) {
    const std::vector<UnlockCase> cases = {
        {-1, 0, 0, 1, false},  // first completion on a fresh install
        {0, 0, 0, 1, false},     {2, 2, 0, 3, false}, {3, 3, 0, 4, false},
        {4, 4, 15, 4, false},  // level 4 with 4: nothing unlocked, whatever the stars
        {5, 5, 15, 6, false},    {5, 5, 14, 5, true}, {4, 5, 15, 6, false},
        {4, 5, 0, 4, true},      {7, 7, 0, 8, false}, {10, 10, 0, 11, false},
        {11, 11, 15, 11, false},  // above 10 nothing changes any more
        {6, 3, 15, 6, false},     // replaying a lower level never changes it
        {3, 5, 0, 6, false},      // at most 3 unlocked: the next one, stars or not
    };
    // One manager serves all cases, so each case sets the store, the level number and the notice
    // afresh.
    Begin();
    for (const UnlockCase& c : cases) {
        // Wiping the store makes the -1 case a real missing key. The stars are then dealt out from
        // level 0 up: 14 become 3, 3, 3, 3, 2, and a remainder that has gone below zero is clamped
        // to 0.
        cab::SettingsStore::DeleteAll();
        if (c.stored >= 0) cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, c.stored);
        // Spread the stars over levels 0..4 (at most 3 each).
        for (int level = 0, left = c.stars; level < 5; ++level, left -= 3)
            cab::SettingsStore::SetInt(SavedKeys::LevelStars(level), std::clamp(left, 0, 3));
        // Changed after the start, so the played index can go up to 11 although the fixture has
        // props for three levels.
        ConstantClass::LevelNumber = c.played;
        // A notice shown for an earlier case would otherwise still be up and pass for this one's.
        flow->LevelCompletePanel->transform().GetChild(1)->gameObject().SetActive(false);
        Complete();
        std::string which = "stored " + std::to_string(c.stored) + ", played " + std::to_string(c.played) +
                            ", stars " + std::to_string(c.stars);
        EXPECT_EQ(Unlocked(), c.after) << which;
        EXPECT_EQ(NoticeShown(), c.notice) << which;
    }
}

TEST_F(LevelManagerTest, StarSumIsLoggedPerLevelAndNotCountedTwice) {
    for (int level = 0; level < 5; ++level) cab::SettingsStore::SetInt(SavedKeys::LevelStars(level), 3);
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, 5);
    ConstantClass::LevelNumber = 5;
    Begin();
    cab::LogCapture log;
    Complete();
    std::vector<std::string> sums;
    // rfind with position 0 matches only at the start of the line, and the prefix is 16 characters
    // long, so what remains is the number. Each line carries the running sum, hence 3, 6, 9, 12,
    // 15 for five levels of 3 stars.
    for (auto& line : log.Lines())
        if (line.text.rfind("Total Stars are ", 0) == 0) sums.push_back(line.text.substr(16));
    EXPECT_EQ(sums, (std::vector<std::string>{"3", "6", "9", "12", "15"}));
    EXPECT_EQ(flow->stars, 15);

    // A second completion in the same scene: 13 stars now, so level 6 must stay locked.
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, 5);
    // Four levels of 3 and one of 1 make 13. Had the first sum been kept, the manager would reach
    // 28 and unlock level 6.
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(4), 1);
    Complete();
    EXPECT_EQ(flow->stars, 13);
    EXPECT_EQ(Unlocked(), 5);
    EXPECT_TRUE(NoticeShown());
}

TEST_F(LevelManagerTest, CompletionAndFailureStopTimeAndShowTheirPanels) {
    Begin();
    Complete();
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
    EXPECT_EQ(cab::Time::timeScale, 0);
    EXPECT_TRUE(flow->PanelParent->activeSelf());
    EXPECT_TRUE(flow->LevelCompletePanel->activeSelf());

    // Time is started again by hand, so the 0 found after the failure comes from the failure and
    // not from the completion before it.
    cab::Time::timeScale = 1;
    cab::Ref<LevelManager> alive(flow);
    Click([alive] { alive->LevelFailFunc(); });
    EXPECT_TRUE(ConstantClass::isLevelFailed);
    EXPECT_EQ(cab::Time::timeScale, 0);
    EXPECT_TRUE(flow->LevelFailPanel->activeSelf());
}

// The rating prompt comes with the second completion, as a step of its own: the result panel
// first, then (its buttons out of the way) the prompt, then the result again.
TEST_F(LevelManagerTest, RatingPromptComesWithTheSecondCompletionAsItsOwnStep) {
    Begin();
    // The tests count 60 ticks to a second. The product is cut to a whole number, and two extra
    // ticks make sure the wait is over: a wait of 2 seconds would give 122.
    const int step = int(LevelManager::kResultBeforeRating * 60) + 2;
    // A completion, the result shown for a while: whether the prompt came, and never over the result.
    auto prompted = [&] {
        Complete();
        EXPECT_FALSE(flow->RateUsPanel->activeSelf()) << "the prompt covers the result";
        // The completion has set the time scale to 0, so the wait before the prompt has to run on
        // real time; on game time it would never end.
        world.Tick(step);
        const bool shown = flow->RateUsPanel->activeSelf();
        if (shown) {
            EXPECT_FALSE(flow->LevelCompletePanel->activeSelf()) << "the prompt is drawn over the result";
        }
        return shown;
    };
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(prompted());
        if (shown.back()) {
            flow->RateUsYes();  // the store page may not open here; the prompt goes either way
            EXPECT_TRUE(flow->LevelCompletePanel->activeSelf()) << "the result comes back after the prompt";
            // If the page did open, the stored 1 would silence the prompt for good. Back at 0, the
            // count alone decides the next round.
            cab::SettingsStore::SetInt(SavedKeys::RateUs, 0);
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));

    // Closing it starts the count again: the second completion after that prompts.
    flow->RateUsClose();
    // From 0 the next completion is the first again, so the two rounds below give no prompt and
    // then a prompt.
    EXPECT_EQ(ConstantClass::RateUsCount, 0);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RateUs, -1), 0);
    EXPECT_FALSE(prompted());
    EXPECT_TRUE(prompted());
    flow->RateUsClose();
    EXPECT_TRUE(flow->LevelCompletePanel->activeSelf());

    // A player who rated is not asked again.
    ConstantClass::RateUsCount = 1;
    // With the count at 1 the next completion would be the one that prompts, so the stored 1 is
    // what holds the prompt back here.
    cab::SettingsStore::SetInt(SavedKeys::RateUs, 1);
    EXPECT_FALSE(prompted());
}

// An ad over the result hides it: the result's time before the rating step runs only while the
// player can see the result, so the prompt never follows an ad straight away.
TEST_F(LevelManagerTest, TheRatingStepWaitsWhileAnAdCoversTheResult) {
    // Nothing in this test advances the manual clock. It is set before Services::Reset, so it is
    // already in place when the services are built.
    auto clock = std::make_shared<cab::ManualClock>();
    cab::Clock::Set(clock);
    cab::services::ServiceSettings settings;
    // Zero delay and zero latency let the setup and the load finish while the clock stands still.
    settings.mediation.initDelay = 0;
    auto& inter = settings.mediation.Format(cab::services::AdFormat::Interstitial);
    inter.unitId = "inter";
    inter.loadLatency = 0;
    inter.duration = 5;
    cab::services::Services::Reset(settings);
    auto& services = cab::services::Services::Instance();
    auto& mediation = services.GetAdMediation();
    // An ASSERT in a lambda leaves only the lambda, so the test checks the outcome itself after
    // settling: initialized first, then ad ready.
    auto settle = [&] {
        services.Pump();
        ASSERT_TRUE(services.WaitIdle(cab::services::testing::kWait));
    };
    mediation.SetSdkKey("key");
    mediation.Initialize([](const cab::services::SdkConfiguration&) {});
    settle();
    ASSERT_TRUE(mediation.IsInitialized());
    mediation.LoadAd(cab::services::AdFormat::Interstitial, "inter");
    settle();
    ASSERT_TRUE(mediation.IsAdReady(cab::services::AdFormat::Interstitial, "inter"));

    Begin();
    const int step = int(LevelManager::kResultBeforeRating * 60) + 2;
    Complete();
    // Lets the first completion's result time run out, so that the second completion is the one
    // being measured.
    world.Tick(step);
    ASSERT_FALSE(flow->RateUsPanel->activeSelf());
    Complete();  // the second completion asks for a rating
    mediation.ShowAd(cab::services::AdFormat::Interstitial, "inter", "LevelComplete");
    ASSERT_TRUE(mediation.CurrentlyShown());
    // Twice the needed time passes under the ad. If covered time counted, the prompt would be up
    // by now.
    world.Tick(step * 2);
    EXPECT_FALSE(flow->RateUsPanel->activeSelf()) << "the prompt came while the ad covered the result";
    EXPECT_TRUE(flow->LevelCompletePanel->activeSelf());
    ASSERT_TRUE(mediation.CloseShownAd());
    settle();
    // Half a step after the ad is closed is still too short, even with the one tick before the ad.
    // The full step that follows is enough whether the wait goes on from where it stopped or
    // starts over.
    world.Tick(step / 2);
    EXPECT_FALSE(flow->RateUsPanel->activeSelf()) << "the result was not in view for its time";
    world.Tick(step);
    EXPECT_TRUE(flow->RateUsPanel->activeSelf());

    // The services are shut down while the clock they were built with is still set.
    cab::services::Services::Shutdown();
    cab::Clock::Set(nullptr);
}

TEST_F(LevelManagerTest, RatingOpensTheStorePageFromTheSettingsAndCountsOnlyWhenItOpened) {
    Begin();
    auto settings = cab::services::ServiceSettings::Defaults();
    settings.links.storeAddress = "https://store.example/app/cabinora";
    cab::services::Services::Reset(settings);
    std::vector<std::string> opened;
    // Captured by reference, so changing it later changes what the same opener reports.
    bool opens = false;
    cab::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return opens;
    });
    // Shown by hand, because no completion brings the prompt up in this test.
    flow->RateUsPanel->SetActive(true);
    flow->RateUsYes();
    EXPECT_EQ(opened, (std::vector<std::string>{settings.links.storeAddress}));
    // A page that did not open leaves the key at 0, so the player can be asked again, yet the
    // prompt closes all the same.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RateUs, 0), 0) << "the page did not open";
    EXPECT_FALSE(flow->RateUsPanel->activeSelf());

    opens = true;
    flow->RateUsYes();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RateUs, 0), 1);
    // Drops the test's store address, so later tests do not see it.
    cab::services::Services::Reset();
}

TEST_F(LevelManagerTest, GameOverWaitPicksTheStepWhenCalledAndRunsItOnGameTime) {
    struct Case {
        bool completed;
        bool expectComplete;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Begin();
        ConstantClass::isLevelCompleted = c.completed;
        flow->GameOverWait(1.0f);
        ConstantClass::isLevelCompleted = !c.completed;  // later changes do not matter
        cab::Time::timeScale = 0;
        // 120 ticks are two seconds, twice the wait asked for, but at scale 0 none of it counts.
        world.Tick(120);
        EXPECT_FALSE(flow->PanelParent->activeSelf()) << "stands still while time is stopped";
        cab::Time::timeScale = 1;
        // 54 ticks make 0.9 seconds of game time, just short of the wait; the 12 after them bring
        // it to 1.1. The margin on both sides keeps rounding from deciding the test.
        world.Tick(54);
        EXPECT_FALSE(flow->PanelParent->activeSelf());
        world.Tick(12);
        EXPECT_EQ(flow->LevelCompletePanel->activeSelf(), c.expectComplete);
        EXPECT_EQ(flow->LevelFailPanel->activeSelf(), !c.expectComplete);
        // Next round on a fresh flight.
        world.Destroy(flowObject);
        world.Tick();
        // The result step has stopped time, and the next round's wait needs it running.
        cab::Time::timeScale = 1;
        BuildFlight();
    }
}

TEST_F(LevelManagerTest, PauseMutesEverySourceAndResumeUnmutes) {
    auto* engine = Child<cab::AudioSource>("Engine");
    cab::SceneObject* hidden = Object("Hidden");
    auto* idle = hidden->AddComponent<cab::AudioSource>();
    hidden->SetActive(false);
    Begin();
    flow->Pause();
    EXPECT_EQ(cab::Time::timeScale, 0);
    EXPECT_TRUE(ConstantClass::isPaused);
    EXPECT_TRUE(flow->PanelParent->activeSelf() && flow->PausePanel->activeSelf());
    EXPECT_TRUE(engine->mute && flow->GamePlay->mute);
    EXPECT_FALSE(idle->mute) << "inactive sources are not found";
    // Muting is done once to the sources found at the moment of the pause; a source made during
    // the pause is not touched.
    auto* later = Child<cab::AudioSource>("Later");
    EXPECT_FALSE(later->mute);

    flow->Resume();
    EXPECT_EQ(cab::Time::timeScale, 1);
    EXPECT_FALSE(ConstantClass::isPaused);
    EXPECT_FALSE(flow->PanelParent->activeSelf() || flow->PausePanel->activeSelf());
    EXPECT_FALSE(engine->mute || flow->GamePlay->mute);
}

TEST_F(LevelManagerTest, CameraButtonCyclesFollowViewsAndBackToOrbit) {
    Begin();
    cab::SceneObject* rig = flow->FreeLookCam.Get();
    auto* follow = rig->GetComponent<SmoothFollow>();
    auto* orbit = rig->GetComponent<OrbitCamera>();
    // Each press moves val on by one and wraps after 2. View 1 sets target, distance, height and
    // damping, view 2 leaves the damping alone, and view 0 swaps the two scripts back.
    flow->Camera();
    EXPECT_EQ(flow->val, 1);
    EXPECT_FALSE(orbit->IsEnabled());
    EXPECT_TRUE(follow->IsEnabled());
    EXPECT_EQ(follow->target.Get(), &flow->Target_1->transform());
    EXPECT_FLOAT_EQ(follow->distance, 3.5f);
    EXPECT_FLOAT_EQ(follow->height, 1.1f);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 3.8f);
    flow->Camera();
    EXPECT_EQ(flow->val, 2);
    EXPECT_EQ(follow->target.Get(), &flow->Target_2->transform());
    EXPECT_FLOAT_EQ(follow->distance, 0.8f);
    EXPECT_FLOAT_EQ(follow->height, 0.0f);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 3.8f) << "keeps the first view's damping";
    flow->Camera();
    EXPECT_EQ(flow->val, 0);
    EXPECT_TRUE(orbit->IsEnabled());
    EXPECT_FALSE(follow->IsEnabled());
}

TEST_F(LevelManagerTest, ControlsShrinkDuringADialogueAndComeBack) {
    auto* stick = Object("Joystick");
    auto* pad = Object("TouchPad");
    // The null entry checks that an empty slot in the list is skipped.
    flow->ObjectsToDisable = {stick, pad, nullptr};
    Begin();
    ConstantClass::IsInInteraction = true;
    // Called by its name as a string here, so renaming the method would break such callers without
    // a compile error. The dialogue flag decides the direction: true shrinks the controls to zero,
    // false brings them back to full size.
    flowObject->SendMessage("DisableControls");
    EXPECT_EQ(stick->transform().localScale, cab::Vector3(0, 0, 0));
    EXPECT_EQ(pad->transform().localScale, cab::Vector3(0, 0, 0));
    ConstantClass::IsInInteraction = false;
    flow->DisableControls();
    EXPECT_EQ(stick->transform().localScale, cab::Vector3(1, 1, 1));
    ConstantClass::IsInInteraction = true;
    flow->DisableControls();
    // Restores the size although the dialogue flag is still true, unlike DisableControls.
    flow->EnableControls();
    EXPECT_EQ(pad->transform().localScale, cab::Vector3(1, 1, 1));
}

TEST_F(LevelManagerTest, NextButtonGoesBackToTheSelectionWithTheNextLevel) {
    ConstantClass::LevelNumber = 1;
    Begin();
    Complete();
    cab::Ref<LevelManager> alive(flow);
    // The click ends with the flight's scene unloaded, so from here on only the reference may be
    // asked about the manager.
    Click([alive] { alive->NextButton(); });
    EXPECT_EQ(cab::Time::timeScale, 1);
    EXPECT_EQ(ConstantClass::LevelNumber, 2);
    EXPECT_TRUE(ConstantClass::BackFromDiffScene);
    EXPECT_EQ(scenes->GetActiveScene().name, "SelectionScene");
    EXPECT_FALSE(alive) << "the gameplay scene is gone";
}

// The last level has no next one: the selection opens on a level that exists (the last), never on
// an index past the levels, whose flight would have no clock, no passengers and no result.
TEST_F(LevelManagerTest, NextButtonOnTheLastLevelStaysOnALevelThatExists) {
    ConstantClass::LevelNumber = 2;  // the fixture's last of three
    Begin();
    Complete();
    cab::Ref<LevelManager> alive(flow);
    // Index 3 would be next, but Levels holds 0 to 2, so the number stays at 2 while the scene
    // change still happens.
    Click([alive] { alive->NextButton(); });
    EXPECT_EQ(ConstantClass::LevelNumber, 2);
    EXPECT_TRUE(ConstantClass::BackFromDiffScene);
    EXPECT_EQ(scenes->GetActiveScene().name, "SelectionScene");
}

// Leaving a paused flight (restart or the menu) unmutes what the pause muted, the long-lived
// sound catalogue's sources among them, and leaves no pause behind for the next scene.
TEST_F(LevelManagerTest, LeavingAPausedFlightUnmutesAndClearsThePause) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "main menu");
        cab::SceneObject* sounds = Object("Sounds");
        // Surviving the scene change is the point: a mute left on this source would carry over
        // into the next scene, whereas the flight's own sources are gone by then.
        world.DontDestroyOnLoad(sounds);
        auto* click = sounds->AddComponent<cab::AudioSource>();
        Begin();
        cab::Ref<LevelManager> alive(flow);
        Click([alive] { alive->Pause(); });
        ASSERT_TRUE(click->mute);
        Click([alive, restart] {
            if (restart)
                alive->Restart();
            else
                alive->MainMenu("SelectionScene");
        });
        EXPECT_FALSE(alive) << "the scene was left";
        EXPECT_FALSE(click->mute) << "the persistent sources play again";
        EXPECT_FALSE(ConstantClass::isPaused);
        // No scene load removes this object, so the test has to, or the next round would start
        // with two of them.
        cab::Destroy(sounds);
        world.Tick();
        // The menu round ends in SelectionScene; loading GamePlay after both rounds gives each the
        // same start.
        ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("GamePlay")));
        BuildFlight();
    }
}

TEST_F(LevelManagerTest, RestartReloadsTheSceneAndMainMenuLoadsTheNamedOne) {
    Begin();
    flow->Pause();
    cab::Ref<LevelManager> alive(flow);
    Click([alive] { alive->Restart(); });
    EXPECT_EQ(cab::Time::timeScale, 1);
    // The name is the same before and after a restart, so it is the dead reference below that
    // proves the reload.
    EXPECT_EQ(scenes->GetActiveScene().name, "GamePlay");
    EXPECT_FALSE(alive) << "reloaded";

    BuildFlight();
    Begin();
    cab::Ref<LevelManager> next(flow);
    Click([next] { next->MainMenu("SelectionScene"); });
    EXPECT_EQ(scenes->GetActiveScene().name, "SelectionScene");
}

TEST_F(LevelManagerTest, RestartAndMainMenuAskForAnInterstitialOnlyFromThePausePanel) {
    struct Case {
        const char* panel;
        void (LevelManager::*open)();
        bool restart;  // else main menu
        bool ad;
    };
    const std::vector<Case> cases = {
        {"pause", &LevelManager::Pause, true, true},
        {"pause", &LevelManager::Pause, false, true},
        {"completion", &LevelManager::LevelCompleteFunc, true, false},
        {"completion", &LevelManager::LevelCompleteFunc, false, false},
        {"failure", &LevelManager::LevelFailFunc, true, false},
        {"failure", &LevelManager::LevelFailFunc, false, false},
    };
    for (const Case& c : cases) {
        Begin();
        cab::Ref<LevelManager> alive(flow);
        // The member pointer needs a plain pointer, hence Get. Capturing the case by reference is
        // fine, as the click has run before the loop moves on.
        Click([alive, &c] { (alive.Get()->*c.open)(); });
        AdsManagerWrapper::ResetGates();  // the result steps ask for their own interstitial
        // The menu is sent to GamePlay, so both ways out end in the scene where the next case is
        // built.
        Click([alive, &c] {
            if (c.restart)
                alive->Restart();
            else
                alive->MainMenu("GamePlay");
        });
        EXPECT_EQ(InterstitialRequested(), c.ad)
            << (c.restart ? "restart" : "main menu") << " from " << c.panel;
        EXPECT_FALSE(alive) << "the scene was left";
        EXPECT_EQ(cab::Time::timeScale, 1);
        ConstantClass::isPaused = ConstantClass::isLevelFailed = false;
        AdsManagerWrapper::ResetGates();
        BuildFlight();
    }
}

TEST_F(LevelManagerTest, ResultStepsAndThePauseAdAskForTheirInterstitials) {
    Begin();
    flow->Show_PauseAd();
    EXPECT_TRUE(InterstitialRequested());
    // Only the first request leaves a stamp, so without a reset the completion and the failure
    // would pass on the pause ad's request.
    AdsManagerWrapper::ResetGates();
    Complete();
    EXPECT_TRUE(InterstitialRequested());
    AdsManagerWrapper::ResetGates();
    cab::Ref<LevelManager> alive(flow);
    Click([alive] { alive->LevelFailFunc(); });
    EXPECT_TRUE(InterstitialRequested());
}

TEST_F(LevelManagerTest, PanelButtons) {
    Begin();
    cab::SceneObject* shop = Panel("Shop");
    flow->OpenPanel(shop);
    EXPECT_TRUE(shop->activeSelf());
    flow->Close(shop);
    EXPECT_FALSE(shop->activeSelf());
    // A button with no panel assigned passes null, which has to be harmless.
    flow->OpenPanel(nullptr);
    flow->ActivatePanelParent(true);
    EXPECT_TRUE(flow->PanelParent->activeSelf());
    flow->ActivatePanelParent(false);
    EXPECT_FALSE(flow->PanelParent->activeSelf());
}

}  // namespace
