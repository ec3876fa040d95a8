/*
 * Carries out the set-up steps that do not depend on the manager's type, after SetUp has settled
 * which component is registered.
 */
#include "foundation/ManagerObject.h"

#include <string>

#include "foundation/XDebug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

void ManagerObject::Apply(cab::Component& self, bool duplicate, std::string_view managerName, bool persist) {
    cab::SceneObject& object = self.gameObject();
    if (duplicate) cab::Destroy(&object);
    if (persist) cab::DontDestroyOnLoad(&object);
    object.name = std::string(kPrefix) + std::string(managerName);
    // Checked after the renaming, so the error line shows the new name.
    if (!object.CompareTag(kTag))
        XDebug::LogErrorRed(object.name + "'s Tag is not set to Manager", "!!!ERROR!!!");
}
