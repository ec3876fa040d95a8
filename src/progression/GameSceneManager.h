#pragma once
// A general scene loader for the scene data's buttons, writing a manager log line per request when
// the manager debug mode is on. A manager object of its scene only (it does not persist).
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class GameSceneManager : public cab::Component {
public:
    static inline cab::Ref<GameSceneManager> instance;
    static constexpr const char* kManagerName = "GAME_SCENE_MANAGER";

    void Awake() override;
    void OnDestroy() override;

    void LoadScene(int sceneIndex);
    void LoadScene(std::string sceneName);
    void LoadSceneAsync(int sceneIndex);
    void LoadSceneAsync(std::string sceneName);
    void ReloadScene();
    void ReloadSceneAsync();
    void QuitGame();

    CAB_COMPONENT(GameSceneManager, cab::Component);
};
