#pragma once
// Builds a SceneModel into the World. Every object and component is created first, inside one World
// batch so that no lifecycle call runs yet; then every value is written, so a reference may point
// anywhere in the file. A fault undoes the batch (World::AbortBatch: nothing of it was ever seen by
// game code) and throws one SceneLoadError naming the file and the place. On success the batch
// ends and Awake/OnEnable run in scene order.
//
// References are an object path ("Cabin/Row3/SeatB", "Passenger#3") or {"path": P, "component": C}.
// Paths start at the roots of the file being built; "." and "./A/B" start at the root of the prefab
// instance the value belongs to. A reference to a component type with no "component" key takes the
// first component of the field's type on that object.
#include <vector>

#include "platform/scene/SceneModel.h"

namespace cab {

class SceneObject;
class Transform;
class World;

struct SceneBuildOptions {
    Transform* parent = nullptr;  // where the roots go; nullptr: roots of the scene
    // false: build, write every value, then drop it all again (a complete check that leaves nothing).
    bool keep = true;
    // Paths not found in the model are looked up in the live world (prefabs instanced at run time).
    bool worldPaths = false;
};

class SceneBuilder {
public:
    // The root objects made (empty when !keep). Throws SceneLoadError. Must not run inside another
    // batch: a refusal aborts every open batch.
    static std::vector<SceneObject*> Build(const SceneModel& model, World& world,
                                           const SceneBuildOptions& options = {});
};

}  // namespace cab
