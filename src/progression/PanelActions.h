#pragma once
// Small actions the level-flow components share: showing or hiding a referenced object that may
// be gone, and the button-click sound of the catalogue when it exists.
#include "foundation/AudioManager.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

namespace PanelActions {

inline void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}

inline void PlayButtonClick() {
    if (AudioManager* sounds = AudioManager::instance.Get()) sounds->Play("ButtonClick");
}

}  // namespace PanelActions
