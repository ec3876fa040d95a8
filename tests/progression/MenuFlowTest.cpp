// The selection scene's menus and the scene chain: Play with and without the tutorial flown, the
// controller's two panels and the return path, the loading panel's progress and held-back
// activation, the fade on scaled time, the exit panel, DontDestroyScript and GameSceneManager.
#include <filesystem>
#include <fstream>
#include <optional>

#include "ProgressionFixture.h"
#include "foundation/DebugManager.h"
#include "foundation/FoundationTypes.h"
#include "platform/LogCapture.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "progression/Controller.h"
#include "progression/DontDestroyScript.h"
#include "progression/FadeManager.h"
#include "progression/GameSceneManager.h"
#include "progression/LevelSelection.h"
#include "progression/Loading.h"
#include "progression/MainMenu.h"
#include "progression/ProgressionTypes.h"
#include "progression/TestScript.h"
#include "service/ServiceTypes.h"
#include "state/SavedKeys.h"

namespace {

// A content folder of empty scenes; `tutorial` adds "TutorialMode".
std::filesystem::path MakeContent(bool tutorial) {
    // The process id keeps test programs that run side by side out of each other's folders, and
    // the "-tut" suffix gives the two variants separate paths within one process.
    auto dir = std::filesystem::temp_directory_path() /
               ("cabinora-menus-" + std::to_string(::getpid()) + (tutorial ? "-tut" : ""));
    std::filesystem::create_directories(dir / "scenes");
    // The list is left open on purpose: the optional tutorial entry goes in next and "]}" is
    // written last. Index 4 is GamePlay, the number that the loading tests pass to LoadScene.
    std::string list = R"({"scenes": [{"index": 0, "name": "Boot"}, {"index": 1, "name": "SelectionScene"},
        {"index": 4, "name": "GamePlay"})";
    if (tutorial) list += R"(, {"index": 2, "name": "TutorialMode"})";
    std::ofstream(dir / "build.json") << list << "]}";
    // TutorialMode.json is written in both variants. What differs is the entry in build.json, so
    // the tests without a tutorial depend on the build list and not on an absent file.
    for (const char* name : {"Boot", "SelectionScene", "GamePlay", "TutorialMode"})
        std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
            << R"({"name": ")" << name << R"(", "objects": []})";
    return dir;
}

// Fixture that pairs the base's world with a scene manager reading a temporary content folder.
// Tests tick the world to run the scripts, then call scenes->Update() or RunPendingLoad() to let a
// requested load proceed.
class MenuFlowTest : public ProgressionFixture {
protected:
    // Starts each test in SelectionScene with the build list that lacks TutorialMode. A test that
    // needs the tutorial calls StartContent(true) before it builds its objects.
    void SetUp() override {
        ProgressionFixture::SetUp();
        RegisterFoundationTypes();
        RegisterServiceTypes();
        RegisterProgressionTypes();
        StartContent(false);
    }
    // Time scale and the quit request are static and would leak into the next test in the same
    // process. The scene manager goes before its folder and before the base takes down the world
    // it was built on.
    void TearDown() override {
        cab::Time::timeScale = 1;
        cab::Application::ClearQuitRequest();
        scenes.reset();
        std::filesystem::remove_all(content);
        ProgressionFixture::TearDown();
    }
    // The singletons outlive a test, so a leftover instance could make the next test's manager
    // look like a second copy, and DontDestroyScript removes second copies.
    void ResetStatics() override {
        ProgressionFixture::ResetStatics();
        Controller::instance.Reset();
        MainMenu::Instance.Reset();
        LevelSelection::Instance.Reset();
        DontDestroyScript::instance.Reset();
        GameSceneManager::instance.Reset();
        DebugManager::instance.Reset();
        FadeManager::SetInstance(nullptr);
    }
    // Can run twice in one test: SetUp calls it with false, and a tutorial test calls it again
    // with true. The old manager is dropped before its folder is deleted, and the new folder must
    // be complete before the build list is read from it.
    void StartContent(bool tutorial) {
        scenes.reset();
        if (!content.empty()) std::filesystem::remove_all(content);
        content = MakeContent(tutorial);
        scenes.emplace(world, cab::SceneLoader(content), cab::BuildList::Read(content));
        // SelectionScene is in both variants of the list, so the lookup can be dereferenced
        // directly. A failed ASSERT returns from this helper alone; the calling test would carry
        // on.
        ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("SelectionScene")));
    }

    // The selection scene's parts as the scene data wires them: the two panels, the loading
    // panel with its bar, the exit panel, and the managers.
    void BuildMenus() {
        cab::SceneObject* o = nullptr;
        // The managers' object stays inactive while the references are filled in. Switching it on
        // earlier would wake the scripts with empty panel fields.
        controller = Inactive<Controller>("Managers", o);
        managers = o;
        menu = o->AddComponent<MainMenu>();
        mainPanel = Object("MainMenu");
        modePanel = Object("ModeSelection");
        modePanel->SetActive(false);
        loadingPanel = Object("Loading");
        loading = loadingPanel->AddComponent<Loading>();
        loading->loadFillImage = Child<cab::Image>("Bar", loadingPanel);
        loadingPanel->SetActive(false);
        exitPanel = Object("ExitPanel");
        exitPanel->SetActive(false);
        // The order matters: CurrentActiveScene::MainMenu must select the main panel, which is the
        // first entry.
        controller->Scenes = {mainPanel, modePanel};
        controller->Loading = loadingPanel;
        menu->ExitPanel = exitPanel;
        menu->Loading = loadingPanel;
        // BackFromDiffScene has to be set before this point, because the switch between the panels
        // has already happened by the time BuildMenus returns.
        managers->SetActive(true);
        world.Tick();  // Starts
    }
    std::string Active() const { return scenes->GetActiveScene().name; }
    // Ticks until the scene changes (at most `ticks`); the ticks it took.
    int TicksUntilSceneChange(int ticks) {
        // Scripts tick before the scene manager updates, so a load requested in a tick is seen by
        // the manager in the same round. A tick is 1/60 s of game time at scale 1, and -1 means
        // that no change came within the limit.
        const std::string before = Active();
        for (int t = 1; t <= ticks; ++t) {
            world.Tick();
            scenes->Update();
            if (Active() != before) return t;
        }
        return -1;
    }

    // Empty until the first StartContent, which is why the removal there is guarded.
    std::filesystem::path content;
    // Optional because it can be built only once the folder exists, and is rebuilt whenever the
    // content changes.
    std::optional<cab::SceneManager> scenes;
    // Plain pointers, null until BuildMenus and not owned here. The tests stop reading them once
    // another scene has come in.
    cab::SceneObject* managers = nullptr;
    Controller* controller = nullptr;
    MainMenu* menu = nullptr;
    cab::SceneObject *mainPanel = nullptr, *modePanel = nullptr, *loadingPanel = nullptr,
                     *exitPanel = nullptr;
    Loading* loading = nullptr;
};

TEST_F(MenuFlowTest, PlayAfterTheTutorialOpensTheModeSelectionAndNeverLoadsTheTutorial) {
    StartContent(true);
    // TutorialMode is in this build list, so the stored TD value is what keeps Play from loading
    // it.
    cab::SettingsStore::SetInt(SavedKeys::TD, 1);
    BuildMenus();
    menu->Play();
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(modePanel->activeSelf());
    EXPECT_FALSE(loadingPanel->activeSelf());
    // 180 ticks are 3 s, well past the one-second wait of the loading panel, so a load started by
    // mistake would show up here.
    EXPECT_EQ(TicksUntilSceneChange(180), -1);
    EXPECT_EQ(Active(), "SelectionScene");
}

TEST_F(MenuFlowTest, PlayBeforeTheTutorialLoadsTheTutorialFlight) {
    StartContent(true);
    // TD is left unset here; that is the one difference in setup from the test above.
    BuildMenus();
    cab::Ref<MainMenu> alive(menu);
    menu->Play();
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_FALSE(modePanel->activeSelf());
    // Play merely requests the scene. The change happens when the manager carries out the pending
    // load.
    scenes->RunPendingLoad();
    EXPECT_EQ(Active(), "TutorialMode");
}

// A build without the tutorial's scene still reaches a playable first flight.
TEST_F(MenuFlowTest, PlayBeforeTheTutorialWithoutItsSceneBoardsTheFirstFlight) {
    // Starts at 3 so that the 0 expected below proves that Play resets the level number.
    ConstantClass::LevelNumber = 3;
    BuildMenus();
    cab::LogCapture log;
    menu->Play();
    EXPECT_EQ(ConstantClass::LevelNumber, 0);
    EXPECT_TRUE(loadingPanel->activeSelf());
    // Greater than 0 rules out the -1 of a timeout. 200 ticks leave room for the 60-tick wait and
    // the load that follows.
    EXPECT_GT(TicksUntilSceneChange(200), 0);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_EQ(log.Find(cab::LogLevel::Warning, "no \"TutorialMode\" scene").size(), 1u);
}

TEST_F(MenuFlowTest, ReturnFromAFlightOpensTheModeSelectionAndClearsTheFlag) {
    // Set before the build because the controller uses up the flag while it starts: it opens the
    // mode panel and clears the flag, so a later visit begins at the main menu.
    ConstantClass::BackFromDiffScene = true;
    BuildMenus();
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(modePanel->activeSelf());
    EXPECT_FALSE(ConstantClass::BackFromDiffScene);
    EXPECT_EQ(Controller::instance.Get(), controller);
}

TEST_F(MenuFlowTest, WithoutTheFlagThePanelsStayAndAnUnknownPanelClosesThemAll) {
    BuildMenus();
    EXPECT_TRUE(mainPanel->activeSelf());
    EXPECT_FALSE(modePanel->activeSelf());
    // 7 matches neither of the two panels. SceneUpdate must close both and not index past the end
    // of Scenes, and the next valid value must open its panel again.
    controller->_CurrentActiveScene = static_cast<Controller::CurrentActiveScene>(7);
    controller->SceneUpdate();
    EXPECT_FALSE(mainPanel->activeSelf() || modePanel->activeSelf());
    controller->_CurrentActiveScene = Controller::CurrentActiveScene::MainMenu;
    controller->SceneUpdate();
    EXPECT_TRUE(mainPanel->activeSelf());
}

// The return path of the flight's buttons: the flag is set and the named scene loads.
TEST_F(MenuFlowTest, TestScriptGameplaySetsTheReturnFlagAndLoadsTheScene) {
    auto* path = Child<TestScript>("Return");
    // The flag is set at once, while the scene waits for RunPendingLoad. The order lets the next
    // selection scene find the flag already there.
    path->Gameplay("GamePlay");
    EXPECT_TRUE(ConstantClass::BackFromDiffScene);
    scenes->RunPendingLoad();
    EXPECT_EQ(Active(), "GamePlay");
}

// The bar follows the load's reported progress and the scene comes in only once the progress has
// reached 0.9 and the activation was allowed.
TEST_F(MenuFlowTest, LoadingShowsTheProgressAndLetsTheSceneInAtNinetyPercent) {
    BuildMenus();
    loadingPanel->SetActive(true);
    loading->LoadScene(4);
    // 59 ticks are 59/60 s, one short of the wait, so no load operation may exist yet.
    for (int t = 0; t < 59; ++t) {
        world.Tick();
        scenes->Update();
    }
    EXPECT_EQ(loading->ao, nullptr) << "it waits a second before it starts";
    EXPECT_EQ(Active(), "SelectionScene");
    std::vector<float> bar;
    // A shared copy of the operation, because the Loading component that holds it belongs to the
    // scene about to be replaced and isDone() is read after that.
    std::shared_ptr<cab::AsyncOperation> ao;
    while (Active() == "SelectionScene" && bar.size() < 20) {
        world.Tick();
        if (!ao) ao = loading->ao;
        // Sampled between the scripts' tick and the manager's update, while the menu's bar still
        // exists. The update can raise the progress or swap the scene, so reading after it would
        // compare values from different moments.
        if (ao && Active() == "SelectionScene") {
            bar.push_back(loading->loadFillImage->fillAmount());
            EXPECT_LE(bar.back(), ao->progress()) << "the bar never shows more than was reported";
            // An equality, so it checks both directions: at progress 0.5 activation must be off,
            // and at 0.9 it must be on.
            EXPECT_EQ(ao->allowSceneActivation, ao->progress() >= Loading::kActivationProgress)
                << "held back below 0.9";
        }
        scenes->Update();
    }
    EXPECT_EQ(Active(), "GamePlay");
    ASSERT_TRUE(ao);
    EXPECT_TRUE(ao->isDone());
    ASSERT_GE(bar.size(), 2u);
    EXPECT_FLOAT_EQ(bar.back(), 0.9f) << "the last frame of the menu showed the activation point";
}

TEST_F(MenuFlowTest, ARefusedSceneGivesTheMenuBack) {
    BuildMenus();
    // Spoils the file after the build list was read. Index 4 is still listed, so the failure comes
    // from reading the scene and not from looking it up.
    std::ofstream(content / "scenes" / "GamePlay.json") << "{ not json";
    loadingPanel->SetActive(true);
    cab::LogCapture log;
    loading->LoadScene(4);
    // 120 ticks cover the one-second wait and leave another second for the failed load to be
    // reported and the panel closed.
    for (int t = 0; t < 120; ++t) {
        world.Tick();
        scenes->Update();
    }
    EXPECT_EQ(Active(), "SelectionScene");
    EXPECT_FALSE(loadingPanel->activeSelf()) << "the loading panel steps aside";
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "Loading: build index 4 could not be loaded").size(), 1u);
}

TEST_F(MenuFlowTest, ExitPanelAsksAndYesQuits) {
    BuildMenus();
    menu->Exit_Btn();
    EXPECT_TRUE(exitPanel->activeSelf());
    // Stopped by hand so that the 1 expected after ExitNo shows that the button restores the time
    // scale.
    cab::Time::timeScale = 0;
    menu->ExitNo();
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_EQ(cab::Time::timeScale, 1);
    EXPECT_FALSE(cab::Application::QuitRequested());
    menu->Exit_Btn();
    menu->ExitYes();
    EXPECT_TRUE(cab::Application::QuitRequested());
}

// Fades run on scaled time: a showing fade reaches black after its duration and ends on the first
// frame past it; a fade out reaches clear after 1 s and hides the image; time scale 0 stops both.
TEST_F(MenuFlowTest, FadesRunOnScaledTime) {
    cab::SceneObject* o = nullptr;
    auto* fader = Inactive<FadeManager>("Fader", o);
    cab::SceneObject* imageObject = Object("FadeImage");
    // The image is hidden before the fade begins, so Fade itself has to show it.
    fader->fadeImage = imageObject->AddComponent<cab::Image>();
    imageObject->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(FadeManager::Instance().Get(), fader);

    fader->Fade(true, 2);
    EXPECT_TRUE(imageObject->activeSelf());
    // Two seconds are 120 ticks, each adding 1/120 to the transition. After 119 it stands at about
    // 0.992, so the fade is still running and alpha is below 1.
    world.Tick(119);
    EXPECT_TRUE(fader->isInTransition);
    EXPECT_LT(fader->fadeImage->color.a, 1.0f);
    world.Tick();
    EXPECT_NEAR(fader->transition, 1.0f, 1e-4f);
    EXPECT_NEAR(fader->fadeImage->color.r, 0.0f, 1e-4f) << "black at 2 s";
    EXPECT_NEAR(fader->fadeImage->color.a, 1.0f, 1e-4f);
    // Summed float steps may land a hair beside 1, which is why the checks above use a tolerance.
    // Later ticks go clearly past it, and the colour is then exact.
    world.Tick(2);
    EXPECT_FALSE(fader->isInTransition) << "ends on the first frame past 1";
    EXPECT_EQ(fader->fadeImage->color, (cab::Color{0, 0, 0, 1})) << "held at black";

    cab::Time::timeScale = 0;
    fader->FadeOut();
    world.Tick(120);
    EXPECT_EQ(fader->transition, 1.0f) << "time scale 0: the fade stands still";
    EXPECT_TRUE(imageObject->activeSelf());
    cab::Time::timeScale = 1;
    // Fading out takes 60 ticks: the transition falls from 1 by 1/60 each time. It reaches 0 here,
    // and the tick after that passes below 0 and hides the image.
    world.Tick(60);
    EXPECT_NEAR(fader->transition, 0.0f, 1e-4f);
    EXPECT_NEAR(fader->fadeImage->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(fader->fadeImage->color.r, 1.0f, 1e-4f) << "clear white";
    world.Tick();
    EXPECT_FALSE(imageObject->activeSelf()) << "hidden after 1 s";
}

TEST_F(MenuFlowTest, DontDestroyScriptLivesUntilAListedSceneLoadsAndACopyRemovesItself) {
    cab::SceneObject* o = nullptr;
    auto* keeper = Inactive<DontDestroyScript>("Keeper", o);
    keeper->DestroyInScenes = {"GamePlay"};
    o->SetActive(true);
    // A Ref turns false when its object is destroyed, so it can be tested after a scene load where
    // the plain pointer could not.
    cab::Ref<DontDestroyScript> kept(keeper);
    ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("Boot")));
    ASSERT_TRUE(kept) << "Boot is not listed";
    EXPECT_EQ(DontDestroyScript::instance.Get(), keeper);

    cab::SceneObject* c = nullptr;
    auto* copy = Inactive<DontDestroyScript>("Copy", c);
    cab::Ref<DontDestroyScript> second(copy);
    c->SetActive(true);
    // The copy is checked a tick after it wakes, so that its removal has taken effect; the same
    // holds after GamePlay loads.
    world.Tick();
    EXPECT_FALSE(second) << "a second copy destroys itself";
    EXPECT_TRUE(kept);

    cab::LogCapture log;
    ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName("GamePlay")));
    world.Tick();
    EXPECT_FALSE(kept) << "destroyed when GamePlay loads";
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "OnSceneLoaded: GamePlay").size(), 1u);
}

TEST_F(MenuFlowTest, GameSceneManagerIsAManagerObjectAndLogsItsRequestsInManagerDebugMode) {
    cab::SceneObject* d = nullptr;
    auto* debug = Inactive<DebugManager>("Debug", d);
    d->tag = "Manager";
    d->SetActive(true);
    // The debug manager is awake and in manager debug mode before the loader makes its request;
    // the log line expected below depends on that mode.
    debug->isManagerDebugMode = true;
    cab::SceneObject* o = nullptr;
    auto* loader = Inactive<GameSceneManager>("Loader", o);
    o->tag = "Manager";
    o->SetActive(true);
    // The object was created as "Loader", so this name was given on activation.
    EXPECT_EQ(o->name, "[MANAGER]GAME_SCENE_MANAGER");
    EXPECT_FALSE(o->IsPersistent()) << "of its scene only";
    cab::LogCapture log;
    loader->LoadScene(4);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Loading Scene: 4").size(), 1u);
    // From here on the loader and its object are gone, so the check goes through the static
    // instance and not through the pointers.
    scenes->RunPendingLoad();
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_FALSE(GameSceneManager::instance) << "gone with its scene";
}

}  // namespace
