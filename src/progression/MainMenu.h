#pragma once
// The main-menu panel of the selection scene: Play (the tutorial flight until it has been flown,
// the mode selection afterwards), more games, and the exit panel with its confirmation.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
}

class MainMenu : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ExitPanel;
    cab::BoundEvent _event;  // authored in the scene data; nothing invokes it
    static inline cab::Ref<MainMenu> Instance;
    cab::Ref<cab::SceneObject> Loading;  // shown while the tutorial flight loads
    cab::Ref<cab::SceneObject> Load;     // shown when Play1 opens the mode selection

    // The tutorial flight's scene, loaded by Play until "TD" is 1.
    static constexpr const char* kTutorialScene = "TutorialMode";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Play();
    void Play1();
    void Exit_Btn();
    void ExitYes();
    void ExitNo();
    void MoreApps();
    void OpenScene(std::string SceneName);
    void Play_Selection();

    CAB_COMPONENT(MainMenu, cab::Component);

private:
    void OpenModeSelection();
    void BoardFirstFlight();
};
