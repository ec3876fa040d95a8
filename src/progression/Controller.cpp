/*
 * Shows the entry of `Scenes` whose index matches `_CurrentActiveScene`, after hiding all the
 * panels. A caller sets the field first and then calls SceneUpdate. Start does this itself only
 * when ConstantClass::BackFromDiffScene is set; otherwise the panels stay as the scene has them.
 */
#include "progression/Controller.h"

#include "platform/scene/SceneObject.h"
#include "state/ConstantClass.h"

void Controller::Start() {
    if (ConstantClass::BackFromDiffScene) {
        _CurrentActiveScene = CurrentActiveScene::ModeSelection;
        SceneUpdate();
        // Cleared once used, or a later Start would open the mode selection again.
        ConstantClass::BackFromDiffScene = false;
    }
    instance = this;
}

void Controller::OnDestroy() {
    if (instance == this) instance.Reset();
}

void Controller::SceneUpdate() {
    // Closing comes before the value is checked, so a value outside the two known ones leaves
    // every panel hidden.
    CloseAllOtherPanels();
    const int index = static_cast<int>(_CurrentActiveScene);
    if (_CurrentActiveScene != CurrentActiveScene::MainMenu &&
        _CurrentActiveScene != CurrentActiveScene::ModeSelection)
        return;
    // A list too short for the index, or an unset entry, shows nothing.
    if (index < static_cast<int>(Scenes.size()))
        if (cab::SceneObject* panel = Scenes[index].Get()) panel->SetActive(true);
}

void Controller::CloseAllOtherPanels() {
    for (auto& panel : Scenes)
        if (cab::SceneObject* o = panel.Get()) o->SetActive(false);
}

void Controller::Reflect(cab::TypeBuilder<Controller>& t) {
    t.Field("Loading", &Controller::Loading);
    t.Field("Scenes", &Controller::Scenes);
    t.Field("_CurrentActiveScene", &Controller::_CurrentActiveScene);
    t.Method("SceneUpdate", &Controller::SceneUpdate);
    t.Method("CloseAllOtherPanels", &Controller::CloseAllOtherPanels);
}
