/*
 * Leaves for the named scene, with the static BackFromDiffScene raised first so that it is already
 * set when the load is requested.
 */
#include "progression/TestScript.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneManager.h"
#include "progression/PanelActions.h"
#include "state/ConstantClass.h"

void TestScript::Gameplay(std::string sceneName) {
    ConstantClass::BackFromDiffScene = true;
    PanelActions::PlayButtonClick();
    if (cab::SceneManager* scenes = cab::SceneManager::TryCurrent())
        scenes->LoadScene(sceneName);
    else
        cab::Debug::LogError("TestScript: no scene manager to load " + sceneName);
}

// Registers Gameplay by name.
void TestScript::Reflect(cab::TypeBuilder<TestScript>& t) {
    t.Method("Gameplay", &TestScript::Gameplay);
}
