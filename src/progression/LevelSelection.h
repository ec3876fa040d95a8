#pragma once
// The level buttons of the mode selection: locked and unlocked from the saved "LevelToUnlock",
// a button records its level, and starting the flight loads the gameplay scene behind the loading
// panel. A locked level is never started, whatever path asks for it.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace cab {
class Button;
class SceneObject;
}  // namespace cab

class LevelSelection : public cab::Component {
public:
    std::vector<cab::Ref<cab::Button>> LevelButtons;  // index = level; the parent's child 1 is the lock
    static inline cab::Ref<LevelSelection> Instance;
    cab::Ref<cab::SceneObject> Level;  // set in the scene data; nothing reads it
    std::vector<cab::Ref<cab::Button>> Mode;
    static inline bool isOpen = false;

    static constexpr int kGamePlaySceneIndex = 4;
    static constexpr int kSelectionSceneIndex = 1;
    static constexpr int kAllLevelsReward = 10;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LevelButtonClick(int levelNumber);
    void SelectLevel();
    void LockingUnlockingCheck();
    void LevelUp();
    void WatchVideo();
    void Level_Reward();
    void BackToMainMenu();
    void GeneralClick(cab::SceneObject* gb);
    void Test();
    void Test1(cab::SceneObject* tp);
    void OpenScene(std::string SceneName);
    cab::Routine loadInventory();

    // Whether level index `level` may be played now: one of the buttons, and not above the saved
    // "LevelToUnlock".
    bool IsPlayable(int level) const;

    CAB_COMPONENT(LevelSelection, cab::Component);

private:
    void HideFirstGrandchild(size_t mode);
};
