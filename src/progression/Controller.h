#pragma once
// The selection scene's two panels, the main menu and the mode selection: exactly one of them is
// shown at a time. Coming back from a flight with the next-level button opens the mode selection
// directly.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeDesc.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
}

class Controller : public cab::Component {
public:
    enum class CurrentActiveScene { MainMenu = 0, ModeSelection = 1 };

    static inline cab::Ref<Controller> instance;
    cab::Ref<cab::SceneObject> Loading;              // the loading panel, with its Loading component
    std::vector<cab::Ref<cab::SceneObject>> Scenes;  // 0: main menu, 1: mode selection
    CurrentActiveScene _CurrentActiveScene = CurrentActiveScene::MainMenu;

    void Start() override;
    void OnDestroy() override;

    void SceneUpdate();
    void CloseAllOtherPanels();

    CAB_COMPONENT(Controller, cab::Component);
};

CAB_ENUM(Controller::CurrentActiveScene, MainMenu = 0, ModeSelection = 1)
