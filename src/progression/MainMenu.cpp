/*
 * Runs the main menu's buttons and routes the player into the tutorial, the mode selection or the
 * first flight. Play chooses by the saved TD value, and the mode selection opens by setting the
 * scene state on the shared Controller and then calling its SceneUpdate. Loads with a progress bar
 * go through the Loading component on the Controller's panel, which is a separate reference from
 * this class's own Loading object.
 */
#include "progression/MainMenu.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "progression/Controller.h"
#include "progression/Loading.h"
#include "progression/PanelActions.h"
#include "services/AdsManagerWrapper.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

// LevelSelection declares the same two build indexes for itself, so a change in the build order
// has to be made in both places.
constexpr int kSelectionSceneIndex = 1;
constexpr int kGamePlaySceneIndex = 4;

}  // namespace

void MainMenu::Awake() {
    Instance = this;
}

void MainMenu::Start() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get())
        ads->ShowBanner(cab::services::BannerPosition::TopCenter);
    PanelActions::LogEvent("MainMenu_Screen_Opened");
}

void MainMenu::OnDestroy() {
    // The banner belongs to the menu: a flight's HUD has its meter at the top centre.
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->HideBanner();
    // Left alone if another menu has registered itself since.
    if (Instance == this) Instance.Reset();
}

void MainMenu::OpenModeSelection() {
    Controller* controller = Controller::instance.Get();
    if (!controller) {
        cab::Debug::LogError("MainMenu: no Controller to open the mode selection with");
        return;
    }
    controller->_CurrentActiveScene = Controller::CurrentActiveScene::ModeSelection;
    controller->SceneUpdate();
}

// A missing TD reads as 0 and leads to the tutorial. Nothing in this class writes the value, so
// Play keeps choosing the tutorial until other code stores 1.
void MainMenu::Play() {
    if (cab::SettingsStore::GetInt(SavedKeys::TD, 0) == 1) {
        PanelActions::Interstitial("", "MenuToMode");
        OpenModeSelection();
    } else {
        PanelActions::SetActive(Loading, true);
        PanelActions::Interstitial("", "PlayButtonPressedTutorial");
        cab::Debug::Log("Ad before tutorial mode");
        cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
        // The build list is asked first so that a build without this scene takes the fallback; a
        // missing scene manager takes it too.
        if (scenes && scenes->buildList().ByName(kTutorialScene))
            scenes->LoadScene(kTutorialScene);
        else
            BoardFirstFlight();
    }
    PanelActions::PlayButtonClick();
}

// A build without the tutorial flight still starts the first flight: the first level, through
// the loading panel, as the mode selection would.
void MainMenu::BoardFirstFlight() {
    cab::Debug::LogWarning(std::string("MainMenu: the build has no \"") + kTutorialScene +
                           "\" scene; the first flight starts instead");
    // Set before the load because ObjectiveManager picks the flight's objectives by this number,
    // and an earlier choice could still be in it.
    ConstantClass::LevelNumber = 0;
    Controller* controller = Controller::instance.Get();
    // Within this class the bare name Loading means the member field, so the component type has to
    // be written ::Loading.
    cab::SceneObject* panel = controller ? controller->Loading.Get() : nullptr;
    ::Loading* loading = panel ? panel->GetComponent<::Loading>() : nullptr;
    if (!loading) {
        cab::Debug::LogError("MainMenu: no loading panel; the first flight loads at once");
        if (cab::SceneManager* scenes = cab::SceneManager::TryCurrent())
            scenes->LoadScene(kGamePlaySceneIndex);
        return;
    }
    panel->SetActive(true);
    loading->LoadScene(kGamePlaySceneIndex);
}

// Goes to the mode selection without looking at TD.
void MainMenu::Play1() {
    OpenModeSelection();
    PanelActions::PlayButtonClick();
    PanelActions::Interstitial("", "MenuToMode");
    PanelActions::SetActive(Load, true);
}

void MainMenu::Exit_Btn() {
    PanelActions::SetActive(ExitPanel, true);
    PanelActions::Interstitial("", "ExitPanel");
}

void MainMenu::ExitYes() {
    PanelActions::PlayButtonClick();
    cab::Application::Quit();
}

void MainMenu::ExitNo() {
    PanelActions::PlayButtonClick();
    // Closing the panel also sets time running at normal speed, whatever scale was in force.
    cab::Time::timeScale = 1;
    PanelActions::SetActive(ExitPanel, false);
}

void MainMenu::MoreApps() {
    const std::string& address = cab::services::Services::Instance().Settings().links.storeAddress;
    if (address.empty())
        cab::Debug::LogError("MainMenu: no store page address in the service settings (links.store_address)");
    else if (!cab::Application::OpenURL(address))
        cab::Debug::LogError("MainMenu: the store page " + address + " could not be opened");
    PanelActions::PlayButtonClick();
}

// The name argument is ignored: the scene loaded is the selection scene, and without a loading
// panel nothing loads.
void MainMenu::OpenScene(std::string /*SceneName*/) {
    PanelActions::PlayButtonClick();
    Controller* controller = Controller::instance.Get();
    cab::SceneObject* panel = controller ? controller->Loading.Get() : nullptr;
    ::Loading* loading = panel ? panel->GetComponent<::Loading>() : nullptr;
    if (!loading) {
        cab::Debug::LogError("MainMenu: no loading panel to open the selection scene with");
        return;
    }
    panel->SetActive(true);
    loading->LoadScene(kSelectionSceneIndex);
}

// Empty, yet registered in Reflect, so the name still resolves to a method.
void MainMenu::Play_Selection() {}

void MainMenu::Reflect(cab::TypeBuilder<MainMenu>& t) {
    t.Field("ExitPanel", &MainMenu::ExitPanel);
    t.Field("_event", &MainMenu::_event);
    t.Field("Loading", &MainMenu::Loading);
    t.Field("Load", &MainMenu::Load);
    t.Method("Play", &MainMenu::Play);
    t.Method("Play1", &MainMenu::Play1);
    t.Method("Exit_Btn", &MainMenu::Exit_Btn);
    t.Method("ExitYes", &MainMenu::ExitYes);
    t.Method("ExitNo", &MainMenu::ExitNo);
    t.Method("MoreApps", &MainMenu::MoreApps);
    t.Method("OpenScene", &MainMenu::OpenScene);
    t.Method("Play_Selection", &MainMenu::Play_Selection);
}
