/*
 * Runs a flight's scene from start to result: it switches on the level's object, handles pausing
 * and leaving, shows the result and stores which level is open next. Much of its state sits in
 * ConstantClass and outlives the scene, so Start resets the flags, and each way out sets the time
 * scale back to 1. A completion passes through UnlockNextLevel and AskForRating; Update may later
 * swap the result for the rating panel, whose buttons bring the result back. Scene changes and ads
 * go through helpers that log an error when their manager is absent.
 */
#include "progression/LevelManager.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/io/Application.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "progression/PanelActions.h"
#include "progression/SaveStatusNotice.h"
#include "progression/SmoothFollow.h"
#include "service/FlightTimeManager.h"
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

cab::SceneManager* Scenes() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!scenes) cab::Debug::LogError("LevelManager: no scene manager to change scenes with");
    return scenes;
}

int LevelToUnlock() {
    // A store without this key reads as 0, so the first level, index 0, passes the guard in
    // UnlockNextLevel.
    return cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
}

// An absent ads wrapper is only logged, so the panels and scene changes around the call work
// without ads.
void Interstitial(const std::string& placement) {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
        ads->InterstitialHandler(LevelManager::LevelText(), placement);
        return;
    }
    cab::Debug::LogError("LevelManager: no AdsManagerWrapper for the \"" + placement + "\" interstitial");
}

void SendProgression(cab::services::ProgressionStatus status) {
    cab::services::ProgressionEvent event;
    event.status = status;
    event.progression1 = "Level_";
    event.progression2 = LevelManager::LevelText();
    cab::services::Services::Instance().GetGameAnalytics().AddProgressionEvent(event);
}

}  // namespace

// LevelNumber counts from 0 while ads and analytics get a number counted from 1: index 0 gives
// "1".
std::string LevelManager::LevelText() {
    return std::to_string(ConstantClass::LevelNumber + 1);
}

void LevelManager::LogLevelEvent(const std::string& suffix) {
    std::string name = "GamePlay_Level_" + LevelText() + suffix;
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get()) {
        analytics->LogEvent(name);
        return;
    }
    cab::Debug::LogError("LevelManager: no FbAnalytics for the event " + name);
}

void LevelManager::Start() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->HideRectBanner();
    // A tutorial switches on no entry of Levels. Otherwise LevelNumber, set before this scene, is
    // checked against the list, and an index outside it is logged while the rest of the start
    // still runs.
    if (!ConstantClass::isTutorial) {
        int level = ConstantClass::LevelNumber;
        if (level >= 0 && level < static_cast<int>(Levels.size()))
            PanelActions::SetActive(Levels[level], true);
        else
            cab::Debug::LogError("LevelManager on " + gameObject().Path() +
                                 ": no entry of Levels for level index " + std::to_string(level) + " (" +
                                 std::to_string(Levels.size()) + " entries)");
    }
    instance = this;
    // These values are shared across scenes, so the flags of the previous flight would still be
    // set here without the reset.
    ConstantClass::SceneNumber = 1;
    ConstantClass::isLevelCompleted = false;
    ConstantClass::isPaused = false;
    ConstantClass::isLevelFailed = false;
    if (cab::AudioSource* music = GamePlay.Get()) {
        music->Play();
        music->loop = true;
    }
    LogLevelEvent("_Started");
    SendProgression(cab::services::ProgressionStatus::Start);
}

void LevelManager::LevelCompleteFunc() {
    LogLevelEvent("_LevelCompleted");
    SendProgression(cab::services::ProgressionStatus::Complete);
    ConstantClass::isLevelCompleted = true;
    // Stops scaled game time behind the result. Update's rating delay has to count unscaled time
    // for this reason.
    cab::Time::timeScale = 0;
    PanelActions::SetActive(PanelParent, true);
    PanelActions::SetActive(LevelCompletePanel, true);
    UnlockNextLevel();
    if (FlightTimeManager* clock = FlightTimeManager::Instance.Get()) clock->RateEarlyCompletion();
    // Comes after UnlockNextLevel, so the newly opened level is already in the store at this
    // point.
    SaveStatusNotice::KeepLastGoodSaves();
    AskForRating();
    Interstitial("LevelComplete");
}

// Moves the stored LevelToUnlock on after a completion. Replaying an earlier level changes
// nothing: with 3 stored, completing index 1 returns at the guard, while completing index 3 stores
// 4. A stored value of exactly 4 on a level other than kStarGateLevel matches no branch, so the
// completion opens nothing; that is the case in which Flight_Type keeps its offer up.
void LevelManager::UnlockNextLevel() {
    const int level = ConstantClass::LevelNumber;
    if (!(level >= LevelToUnlock() && LevelToUnlock() <= kHighestUnlockRuleLevel)) return;
    // Summed afresh: a second completion in the same scene must not count the stars twice.
    stars = 0;
    for (int i = 0; i < kStarGateLevel; ++i) {
        stars += cab::SettingsStore::GetInt(SavedKeys::LevelStars(i), 0);
        cab::Debug::Log("Total Stars are " + std::to_string(stars));
    }
    // The two star-gate branches must come before the general one for 5 and above. Otherwise a
    // player at the gate with 5 stored and too few stars would get the next level instead of the
    // notice.
    if (LevelToUnlock() >= 4 && stars >= kStarsForLevel6 && level == kStarGateLevel) {
        cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, 6);
    } else if (LevelToUnlock() <= 3) {
        cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, level + 1);
    } else if (LevelToUnlock() >= 4 && stars <= kStarsForLevel6 - 1 && level == kStarGateLevel) {
        cab::SceneObject* panel = LevelCompletePanel.Get();
        // The notice is found by position, as the panel's second child, so reordering the children
        // of LevelCompletePanel would switch on a different object.
        cab::Transform* notice = panel ? panel->transform().GetChild(1) : nullptr;
        if (notice)
            notice->gameObject().SetActive(true);
        else
            cab::Debug::LogError("LevelManager: LevelCompletePanel has no child 1 (the more-stars notice)");
    } else if (LevelToUnlock() >= 5) {
        cab::SettingsStore::SetInt(SavedKeys::LevelToUnlock, level + 1);
    }
}

void LevelManager::AskForRating() {
    // The count before the increment decides. From a count of 0, the first completion sees 0 and
    // passes, the second sees 1 and asks, and the third sees 2 and passes again. A stored RateUs
    // of 1 stops the prompt.
    int before = ConstantClass::RateUsCount;
    ConstantClass::RateUsCount += 1;
    // The prompt never covers the result: it comes as a step of its own once the player has seen it.
    if (before == 1 && cab::SettingsStore::GetInt(SavedKeys::RateUs, 0) != 1) {
        ratingDue_ = true;
        resultShownFor_ = 0;
    }
}

// Does nothing until AskForRating sets ratingDue_. From then on only frames in which the result
// panel is active and no ad is shown add to the delay; other frames pause it without starting it
// over.
void LevelManager::Update() {
    if (!ratingDue_) return;
    cab::SceneObject* result = LevelCompletePanel.Get();
    if (!result || !result->activeInHierarchy()) return;
    // A full-screen ad over the result hides it: its time runs only while the player can see it.
    if (cab::services::Services::Instance().GetAdMediation().CurrentlyShown()) return;
    resultShownFor_ += cab::Time::unscaledDeltaTime;
    if (resultShownFor_ < kResultBeforeRating) return;
    // Cleared before the panels are swapped, so the swap happens once per request.
    ratingDue_ = false;
    result->SetActive(false);
    PanelActions::SetActive(RateUsPanel, true);
}

namespace {
// After the rating step the result panel comes back, with its buttons.
void BackToTheResult(const cab::Ref<cab::SceneObject>& result) {
    // The rating panel closes either way, but the result returns only if the level was completed.
    if (ConstantClass::isLevelCompleted) PanelActions::SetActive(result, true);
}
}  // namespace

void LevelManager::LevelFailFunc() {
    LogLevelEvent("_Failed");
    SendProgression(cab::services::ProgressionStatus::Fail);
    PanelActions::SetActive(PanelParent, true);
    PanelActions::SetActive(LevelFailPanel, true);
    ConstantClass::isLevelFailed = true;
    cab::Time::timeScale = 0;
    SaveStatusNotice::KeepLastGoodSaves();
    Interstitial("LevelFailed");
}

// The outcome is chosen when this is called, not when the delay ends, so isLevelCompleted must
// already be true for the completion to follow. Until then the call leads to LevelFailFunc.
void LevelManager::GameOverWait(float TimeDelay) {
    Invoke(ConstantClass::isLevelCompleted ? "LevelCompleteFunc" : "LevelFailFunc", TimeDelay);
}

void LevelManager::Pause() {
    PanelActions::PlayButtonClick();
    cab::Time::timeScale = 0;
    PanelActions::SetActive(PanelParent, true);
    PanelActions::SetActive(PausePanel, true);
    ConstantClass::isPaused = true;
    StopAllAudio();
    LogLevelEvent("_Paused");
}

void LevelManager::Resume() {
    cab::Time::timeScale = 1;
    PanelActions::SetActive(PanelParent, false);
    PanelActions::SetActive(PausePanel, false);
    PanelActions::PlayButtonClick();
    ConstantClass::isPaused = false;
    PlayAllAudio();
}

// Builds the list afresh on each call, so unmuting also reaches sources that were enabled since
// the pause. Disabled sources are left out, and allAudioSources keeps the result of the latest
// call.
void LevelManager::SetMuted(bool muted) {
    allAudioSources.clear();
    for (cab::SceneObject* o :
         cab::World::Current().FindAllWithComponent(cab::ClassOf<cab::AudioSource>(), false))
        for (cab::AudioSource* source : o->GetComponents<cab::AudioSource>())
            if (source->IsEnabled()) allAudioSources.emplace_back(source);
    for (auto& source : allAudioSources)
        if (cab::AudioSource* s = source.Get()) s->mute = muted;
}

void LevelManager::StopAllAudio() {
    SetMuted(true);
}
void LevelManager::PlayAllAudio() {
    SetMuted(false);
}

// A paused flight that is left (restarted or for the menu) takes its pause with it: what the pause
// muted plays again, the long-lived sound catalogue's sources among them, and no later scene finds
// the flag set.
void LevelManager::UnmuteIfPaused() {
    if (ConstantClass::isPaused) PlayAllAudio();
}

void LevelManager::Restart() {
    // The time scale is global and would carry over into the loaded scene, which would then start
    // frozen after a pause or a result.
    cab::Time::timeScale = 1;
    UnmuteIfPaused();
    PanelActions::PlayButtonClick();
    // Only a restart from the pause menu pays for an ad; the result panels do not.
    if (ConstantClass::isPaused && !ConstantClass::isLevelFailed) Interstitial("GameplayRestart");
    // Cleared last, because both UnmuteIfPaused and the ad condition above still read it.
    ConstantClass::isPaused = false;
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadScene(scenes->GetActiveScene().buildIndex);
}

void LevelManager::MainMenu(std::string SceneToLoad) {
    UnmuteIfPaused();
    PanelActions::PlayButtonClick();
    cab::Time::timeScale = 1;
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadScene(SceneToLoad);
    // The load happens after this tick, so the ad request still goes out.
    if (ConstantClass::isPaused && !ConstantClass::isLevelFailed) Interstitial("GameplayToMainMenu");
    // As in Restart, the flag may fall only after the unmuting and the ad condition have read it.
    ConstantClass::isPaused = false;
}

void LevelManager::NextButton() {
    cab::Time::timeScale = 1;
    PanelActions::PlayButtonClick();
    ConstantClass::BackFromDiffScene = true;
    // After the last level the selection opens on the last one: an index past the levels would
    // board a flight with no clock, no passengers and no result.
    const int last = static_cast<int>(Levels.size()) - 1;
    // With 10 entries last is 9: level 8 moves to 9, and level 9 stays there. An empty list gives
    // last = -1, which std::max turns into 0. The cast to int matters, as subtracting 1 from an
    // unsigned size of 0 would wrap to a huge number.
    ConstantClass::LevelNumber =
        ConstantClass::LevelNumber < last ? ConstantClass::LevelNumber + 1 : std::max(last, 0);
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadScene("SelectionScene");
}

void LevelManager::Show_PauseAd() {
    Interstitial("GamePause");
}

// Whether or not the store page opens, the rating panel closes and the result comes back; a
// missing address or a failed opening is logged and leaves the stored RateUs as it was.
void LevelManager::RateUsYes() {
    PanelActions::PlayButtonClick();
    const std::string& address = cab::services::Services::Instance().Settings().links.storeAddress;
    // The player is only counted as having rated when the store page really opened.
    if (address.empty())
        cab::Debug::LogError(
            "LevelManager: no store page address in the service settings (links.storeAddress)");
    else if (cab::Application::OpenURL(address))
        cab::SettingsStore::SetInt(SavedKeys::RateUs, 1);
    else
        cab::Debug::LogError("LevelManager: the store page " + address + " could not be opened");
    PanelActions::SetActive(RateUsPanel, false);
    BackToTheResult(LevelCompletePanel);
}

void LevelManager::RateUsClose() {
    PanelActions::PlayButtonClick();
    PanelActions::SetActive(RateUsPanel, false);
    // Starts the count again, so the prompt returns on the second completion after this one.
    ConstantClass::RateUsCount = 0;
    cab::SettingsStore::SetInt(SavedKeys::RateUs, 0);
    BackToTheResult(LevelCompletePanel);
}

void LevelManager::OpenPanel(cab::SceneObject* Panel) {
    if (Panel) Panel->SetActive(true);
}

void LevelManager::Close(cab::SceneObject* Panel) {
    if (Panel) Panel->SetActive(false);
}

void LevelManager::ActivatePanelParent(bool isactive) {
    PanelActions::SetActive(PanelParent, isactive);
}

// Hands the camera rig to one of two behaviours: the orbit one is switched on exactly when
// SmoothFollow is switched off, so that they do not both move the rig. A behaviour that the rig
// lacks is skipped silently; a missing rig is logged.
void LevelManager::SetCameraView(bool orbit) {
    cab::SceneObject* rig = FreeLookCam.Get();
    if (!rig) {
        cab::Debug::LogError("LevelManager: no FreeLookCam camera rig");
        return;
    }
    // The orbit behaviour is the platform's; it is found by its registered name.
    if (const cab::ClassInfo* orbitClass = cab::ClassInfo::FindByName(kOrbitBehaviour))
        if (cab::Component* orbitCamera = rig->GetComponent(*orbitClass)) orbitCamera->SetEnabled(orbit);
    if (auto* follow = rig->GetComponent<SmoothFollow>()) follow->SetEnabled(!orbit);
}

// Each call applies the view that val stands for and then moves val on: 0 follows Target_1, 1
// follows Target_2, any other value orbits and returns val to 0. A missing rig still lets val and
// the label advance.
void LevelManager::Camera() {
    SmoothFollow* follow = FreeLookCam ? FreeLookCam->GetComponent<SmoothFollow>() : nullptr;
    switch (val) {
        case 0:
            SetCameraView(false);
            if (follow) {
                follow->target = Target_1 ? &Target_1->transform() : nullptr;
                follow->distance = 3.5f;
                follow->height = 1.1f;
                follow->rotationDamping = 3.8f;
            }
            val = 1;
            break;
        case 1:
            SetCameraView(false);
            // rotationDamping is not set here, so the 3.8 from the first view carries over when
            // the views are stepped through in order.
            if (follow) {
                follow->target = Target_2 ? &Target_2->transform() : nullptr;
                follow->distance = 0.8f;
                follow->height = 0.0f;
            }
            val = 2;
            break;
        default:
            SetCameraView(true);
            val = 0;
            break;
    }
    // val has already moved on, so the names are indexed by the next step: entry 1 names the
    // Target_1 view, entry 2 the Target_2 view and entry 0 the orbit. A list that is too short
    // leaves the label unchanged.
    if (cab::Text* label = CameraViewLabel.Get(); label && val < static_cast<int>(CameraViewNames.size()))
        label->text = CameraViewNames[val];
}

void LevelManager::DisableControls() {
    // Scaling to zero makes the controls vanish while their objects stay active. Outside an
    // interaction the factor is 1, so the call then has the same effect as EnableControls.
    float s = ConstantClass::IsInInteraction ? 0.0f : 1.0f;
    for (auto& control : ObjectsToDisable)
        if (cab::SceneObject* o = control.Get()) o->transform().localScale = cab::Vector3(s, s, s);
}

void LevelManager::EnableControls() {
    for (auto& control : ObjectsToDisable)
        if (cab::SceneObject* o = control.Get()) o->transform().localScale = cab::Vector3(1, 1, 1);
}

void LevelManager::Reflect(cab::TypeBuilder<LevelManager>& t) {
    t.Field("Player", &LevelManager::Player);
    t.Field("Levels", &LevelManager::Levels);
    t.Field("PausePanel", &LevelManager::PausePanel);
    t.Field("LevelCompletePanel", &LevelManager::LevelCompletePanel);
    t.Field("LevelFailPanel", &LevelManager::LevelFailPanel);
    t.Field("RateUsPanel", &LevelManager::RateUsPanel);
    t.Field("RewardedVideoPanel", &LevelManager::RewardedVideoPanel);
    t.Field("PanelParent", &LevelManager::PanelParent);
    t.Field("ObjectsToDisable", &LevelManager::ObjectsToDisable);
    t.Field("HUD", &LevelManager::HUD);
    t.Field("ButtonClick", &LevelManager::ButtonClick);
    t.Field("GamePlay", &LevelManager::GamePlay);
    t.Field("allAudioSources", &LevelManager::allAudioSources);
    t.Field("AdsShowCount", &LevelManager::AdsShowCount);
    t.Field("FreeLookCam", &LevelManager::FreeLookCam);
    t.Field("Target_1", &LevelManager::Target_1);
    t.Field("Target_2", &LevelManager::Target_2);
    t.Field("CurrentSelectdMusic", &LevelManager::CurrentSelectdMusic);
    t.Field("stars", &LevelManager::stars);
    t.Field("val", &LevelManager::val);
    t.Field("CameraViewLabel", &LevelManager::CameraViewLabel);
    t.Field("CameraViewNames", &LevelManager::CameraViewNames);
    // GameOverWait passes "LevelCompleteFunc" and "LevelFailFunc" to Invoke as strings, so a
    // rename has to be made there as well as in these registrations.
    t.Method("LevelCompleteFunc", &LevelManager::LevelCompleteFunc);
    t.Method("LevelFailFunc", &LevelManager::LevelFailFunc);
    t.Method("GameOverWait", &LevelManager::GameOverWait);
    t.Method("Pause", &LevelManager::Pause);
    t.Method("Resume", &LevelManager::Resume);
    t.Method("Restart", &LevelManager::Restart);
    t.Method("MainMenu", &LevelManager::MainMenu);
    t.Method("NextButton", &LevelManager::NextButton);
    t.Method("Show_PauseAd", &LevelManager::Show_PauseAd);
    t.Method("RateUsYes", &LevelManager::RateUsYes);
    t.Method("RateUsClose", &LevelManager::RateUsClose);
    t.Method("OpenPanel", &LevelManager::OpenPanel);
    t.Method("Close", &LevelManager::Close);
    t.Method("ActivatePanelParent", &LevelManager::ActivatePanelParent);
    t.Method("Camera", &LevelManager::Camera);
    t.Method("DisableControls", &LevelManager::DisableControls);
    t.Method("EnableControls", &LevelManager::EnableControls);
    t.Method("StopAllAudio", &LevelManager::StopAllAudio);
    t.Method("PlayAllAudio", &LevelManager::PlayAllAudio);
}
