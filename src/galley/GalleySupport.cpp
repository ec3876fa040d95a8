/*
 * Looks its target up on every call, so callers need no checks: without the component, sound and
 * renumbering do nothing, and without a scene manager the tutorial test is false.
 */
#include "galley/GalleySupport.h"

#include "foundation/AudioManager.h"
#include "galley/Inventory_Icons.h"
#include "platform/scene/SceneManager.h"

void GalleySupport::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->Play(name);
}

bool GalleySupport::InTutorialScene() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    return scenes && scenes->GetActiveScene().name == "TutorialMode";
}

void GalleySupport::RenumberBars() {
    if (Inventory_Icons* icons = Inventory_Icons::Instance.Get()) icons->clearItems();
}
