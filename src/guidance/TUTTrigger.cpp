#include "guidance/TUTTrigger.h"

#include "guidance/TUTManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void TUTTrigger::OnTriggerStay(cab::Collider& other) {
    if (Done || !other.CompareTag("Player")) return;
    Done = true;
    if (TUTManager* manager = TUTManager::instance.Get())
        if (TutElement* step = manager->CurrentElement()) step->AutoContinue = true;
    // A volume at the top of the scene is its own marker.
    cab::Transform* parent = transform().parent();
    (parent ? parent->gameObject() : gameObject()).SetActive(false);
}
