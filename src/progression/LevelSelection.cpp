/*
 * Decides which level buttons of the mode selection can be pressed and starts the chosen flight.
 * The saved LevelToUnlock value is the one source for locking: it is read anew on each check, and
 * LevelUp and Level_Reward write it before they refresh the buttons. A press stores the level in
 * ConstantClass::LevelNumber, and SelectLevel later checks that shared value again before it hands
 * the gameplay scene to the controller's Loading component.
 */
#include "progression/LevelSelection.h"

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "progression/Controller.h"
#include "progression/Flight_Type.h"
#include "progression/Loading.h"
#include "progression/PanelActions.h"
#include "services/AdsManagerWrapper.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

// The highest playable level index, counted from zero. A store without the key gives 0, so a new
// player has just the first level.
int LevelToUnlock() {
    return cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
}

// The controller's loading panel and its Loading component, or nullptr with an error line.
Loading* LoadingPanel(const char* why) {
    Controller* controller = Controller::instance.Get();
    cab::SceneObject* panel = controller ? controller->Loading.Get() : nullptr;
    Loading* loading = panel ? panel->GetComponent<Loading>() : nullptr;
    if (!loading) cab::Debug::LogError(std::string("LevelSelection: no loading panel to ") + why);
    return loading;
}

}  // namespace

void LevelSelection::Awake() {
    Instance = this;
}

void LevelSelection::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void LevelSelection::Start() {
    LockingUnlockingCheck();
}

// The saved index is itself playable. With 8 buttons and a saved 2, levels 0 to 2 pass; a saved 10
// passes 0 to 7, since the button count also limits the range.
bool LevelSelection::IsPlayable(int level) const {
    return level >= 0 && level < static_cast<int>(LevelButtons.size()) && level <= LevelToUnlock();
}

// Records the choice but starts nothing; the flight begins with SelectLevel. A locked level leaves
// the earlier choice in place.
void LevelSelection::LevelButtonClick(int levelNumber) {
    if (!IsPlayable(levelNumber)) {
        cab::Debug::LogWarning("LevelSelection: level " + std::to_string(levelNumber + 1) +
                               " is locked; the choice stays on level " +
                               std::to_string(ConstantClass::LevelNumber + 1));
        return;
    }
    ConstantClass::LevelNumber = levelNumber;
    PanelActions::PlayButtonClick();
}

void LevelSelection::SelectLevel() {
    // The choice may come from elsewhere (the next-level button raises it past what is unlocked).
    if (!IsPlayable(ConstantClass::LevelNumber)) {
        cab::Debug::LogWarning("LevelSelection: level " + std::to_string(ConstantClass::LevelNumber + 1) +
                               " is locked; no flight starts");
        return;
    }
    // Looked up before anything is shown or loaded, so a missing panel ends the call with no ad
    // request and no event.
    Loading* loading = LoadingPanel("start the flight with");
    if (!loading) return;
    loading->gameObject().SetActive(true);
    // This returns without waiting for the scene: the coroutine lets a second pass before it
    // begins the background load, and the ad is requested meanwhile.
    loading->LoadScene(kGamePlaySceneIndex);
    PanelActions::Interstitial("", "SelectLevel");
    cab::Debug::Log("Ad Before Gameplay On Loading");
    PanelActions::LogEvent("ModeSelection_Level_" + std::to_string(ConstantClass::LevelNumber + 1) +
                           "_Selected");
}

void LevelSelection::HideFirstGrandchild(size_t mode) {
    cab::Button* button = mode < Mode.size() ? Mode[mode].Get() : nullptr;
    cab::Transform* child = button ? button->transform().GetChild(0) : nullptr;
    cab::Transform* grandchild = child ? child->GetChild(0) : nullptr;
    if (grandchild) grandchild->gameObject().SetActive(false);
}

// Applies the saved value to the buttons. With a saved 5 and 8 buttons, 0 to 5 become pressable
// and lose their lock, while 6 and 7 are made unpressable and their lock object is left as it
// stands.
void LevelSelection::LockingUnlockingCheck() {
    const int unlocked = LevelToUnlock();
    for (int j = 0; j < static_cast<int>(LevelButtons.size()); ++j) {
        cab::Button* button = LevelButtons[j].Get();
        if (j > unlocked) {
            HideFirstGrandchild(0);
            if (button) button->interactable = false;
            continue;
        }
        if (unlocked > 4) HideFirstGrandchild(1);
        if (button) {
            cab::Transform* parent = button->transform().parent();
            cab::Transform* lock = parent ? parent->GetChild(1) : nullptr;
            if (lock) lock->gameObject().SetActive(false);
            button->interactable = true;
        }
    }
}

void LevelSelection::LevelUp() {
    // No upper limit is applied here; the button count in IsPlayable keeps a surplus from being
    // played. The value is stored first because the refresh reads it back.
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, LevelToUnlock() + 1);
    LockingUnlockingCheck();
    if (Flight_Type* card = Flight_Type::Instance.Get()) card->Starter();
}

void LevelSelection::WatchVideo() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The video can outlast this call, so the callback keeps a Ref and asks it again at reward
    // time instead of holding a raw pointer.
    cab::Ref<LevelSelection> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (LevelSelection* live = self.Get()) live->Level_Reward();
        },
        "", "LevelReward");
}

void LevelSelection::Level_Reward() {
    // A fixed value, not an increment, so granting the reward twice ends at the same 10.
    cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, kAllLevelsReward);
    LockingUnlockingCheck();
    if (Flight_Type* card = Flight_Type::Instance.Get()) PanelActions::SetActive(card->Btn, false);
}

void LevelSelection::BackToMainMenu() {
    PanelActions::PlayButtonClick();
    Controller* controller = Controller::instance.Get();
    if (!controller) {
        cab::Debug::LogError("LevelSelection: no Controller to go back to the main menu with");
        return;
    }
    controller->_CurrentActiveScene = Controller::CurrentActiveScene::MainMenu;
    controller->SceneUpdate();
}

void LevelSelection::GeneralClick(cab::SceneObject* gb) {
    if (gb) gb->SetActive(true);
}

void LevelSelection::Test() {
    isOpen = !isOpen;
    PanelActions::PlayButtonClick();
}

void LevelSelection::Test1(cab::SceneObject* /*tp*/) {
    PanelActions::PlayButtonClick();
}

void LevelSelection::OpenScene(std::string SceneName) {
    PanelActions::PlayButtonClick();
    if (Controller* controller = Controller::instance.Get())
        PanelActions::SetActive(controller->Loading, true);
    if (cab::SceneManager* scenes = cab::SceneManager::TryCurrent()) scenes->LoadScene(SceneName);
}

cab::Routine LevelSelection::loadInventory() {
    co_await cab::WaitForSeconds(0.2f);
    // The panel is fetched after the wait, so no raw pointer is kept across the suspension.
    if (Loading* loading = LoadingPanel("open the inventory with")) loading->LoadScene(kSelectionSceneIndex);
}

void LevelSelection::Reflect(cab::TypeBuilder<LevelSelection>& t) {
    t.Field("LevelButtons", &LevelSelection::LevelButtons);
    t.Field("Level", &LevelSelection::Level);
    t.Field("Mode", &LevelSelection::Mode);
    t.Method("LevelButtonClick", &LevelSelection::LevelButtonClick);
    t.Method("SelectLevel", &LevelSelection::SelectLevel);
    t.Method("LockingUnlockingCheck", &LevelSelection::LockingUnlockingCheck);
    t.Method("LevelUp", &LevelSelection::LevelUp);
    t.Method("WatchVideo", &LevelSelection::WatchVideo);
    t.Method("Level_Reward", &LevelSelection::Level_Reward);
    t.Method("BackToMainMenu", &LevelSelection::BackToMainMenu);
    t.Method("GeneralClick", &LevelSelection::GeneralClick);
    t.Method("Test", &LevelSelection::Test);
    t.Method("Test1", &LevelSelection::Test1);
    t.Method("OpenScene", &LevelSelection::OpenScene);
}
