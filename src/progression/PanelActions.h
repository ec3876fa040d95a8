#pragma once
// Small actions the level-flow and menu components share: showing or hiding a referenced object
// that may be gone, the button-click sound of the catalogue when it exists, an interstitial
// request and a named analytics event through the long-lived services.
#include <string>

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

// An interstitial request; whether one shows is the ad facade's decision. A missing facade is logged.
void Interstitial(const std::string& levelText, const std::string& placement);
// A named event to event analytics; a missing analytics component is logged.
void LogEvent(const std::string& name);

}  // namespace PanelActions
