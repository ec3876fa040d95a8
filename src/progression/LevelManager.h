#pragma once
// The gameplay scene's conductor: level props, music and flags at start; pause menu, camera views
// and controls during the flight; the completion and failure steps at its end.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
class AudioSource;
class Text;
}  // namespace cab

class LevelManager : public cab::Component {
public:
    static inline cab::Ref<LevelManager> instance;
    cab::Ref<cab::SceneObject> Player;
    std::vector<cab::Ref<cab::SceneObject>> Levels;
    cab::Ref<cab::SceneObject> PausePanel;
    cab::Ref<cab::SceneObject> LevelCompletePanel;
    cab::Ref<cab::SceneObject> LevelFailPanel;
    cab::Ref<cab::SceneObject> RateUsPanel;
    cab::Ref<cab::SceneObject> RewardedVideoPanel;
    cab::Ref<cab::SceneObject> PanelParent;
    std::vector<cab::Ref<cab::SceneObject>> ObjectsToDisable;
    cab::Ref<cab::SceneObject> HUD;
    cab::Ref<cab::AudioSource> ButtonClick;
    cab::Ref<cab::AudioSource> GamePlay;
    std::vector<cab::Ref<cab::AudioSource>> allAudioSources;
    int AdsShowCount = 0;
    cab::Ref<cab::SceneObject> FreeLookCam;
    cab::Ref<cab::SceneObject> Target_1;
    cab::Ref<cab::SceneObject> Target_2;
    int CurrentSelectdMusic = -1;
    int stars = 0;
    int val = 0;
    // The camera button's caption names the view it shows: entry `val` after each press.
    cab::Ref<cab::Text> CameraViewLabel;
    std::vector<std::string> CameraViewNames;

    void Start() override;
    // Brings the rating prompt as its own step, a moment after the completion panel.
    void Update() override;

    // Result steps.
    void LevelCompleteFunc();
    void LevelFailFunc();
    void GameOverWait(float TimeDelay);

    // Pause menu and result panel buttons.
    void Pause();
    void Resume();
    void Restart();
    void MainMenu(std::string SceneToLoad);
    void NextButton();
    void Show_PauseAd();
    void RateUsYes();
    void RateUsClose();
    void OpenPanel(cab::SceneObject* Panel);
    void Close(cab::SceneObject* Panel);
    void ActivatePanelParent(bool isactive);
    void Camera();
    void DisableControls();
    void EnableControls();
    void StopAllAudio();
    void PlayAllAudio();

    // The level number shown to analytics and ads: LevelNumber + 1 in decimal.
    static std::string LevelText();
    static constexpr int kHighestUnlockRuleLevel = 10;
    static constexpr int kStarsForLevel6 = 15;
    // Completing this level (the sixth flight) opens the next one only with kStarsForLevel6 stars
    // over the levels before it.
    static constexpr int kStarGateLevel = 5;
    // The registered name of the platform's orbit camera behaviour on the camera rig.
    static constexpr const char* kOrbitBehaviour = "OrbitCamera";

    CAB_COMPONENT(LevelManager, cab::Component);

    // How long the completion panel stands in view (real seconds: time is stopped; not while an ad
    // covers it) before the rating step.
    static constexpr float kResultBeforeRating = 2.5f;

private:
    bool ratingDue_ = false;
    float resultShownFor_ = 0;
    void UnlockNextLevel();
    void AskForRating();
    void SetMuted(bool muted);
    void UnmuteIfPaused();
    void LogLevelEvent(const std::string& suffix);
    void SetCameraView(bool orbit);
};
