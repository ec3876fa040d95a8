#include "services/ServiceBootstrap.h"

#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"
#include "services/RemoteValues.h"

namespace {

// Looks for the component itself, not its static pointer: FbAnalytics publishes itself only
// before its first frame, which has not come yet right after a load.
template <class T>
void Ensure(cab::World& world, const char* name) {
    if (world.FindObjectOfType<T>(true)) return;
    cab::SceneObject* object = world.CreateObject(name);
    object->AddComponent<T>();
}

}  // namespace

void EnsureServiceObjects() {
    cab::World& world = cab::World::Current();
    // RemoteValues first: FbAnalytics starts it once analytics is ready.
    Ensure<RemoteValues>(world, "RemoteValues");
    Ensure<FbAnalytics>(world, "FbAnalytics");
    Ensure<AdsManagerWrapper>(world, "AdsManagerWrapper");
}
