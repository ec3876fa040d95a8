#pragma once
// Builds a SceneModel into the World. Every object and component is created first, inside one World
// batch so that no lifecycle call runs yet; then every value is written, so a reference may point
// anywhere in the file. A fault undoes the batch (World::AbortBatch: nothing of it was ever seen by
// game code) and throws one SceneLoadError naming the file and the place. On success the batch
// ends and Awake/OnEnable run in scene order.
//
// Building is the check: a scene change stages the new scene (every object made, every value
// written, the batch still open) while the old one still runs, and only then removes the old scene
// and wakes the new one, so a refused file is found by the one build and leaves the old scene as it was.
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

// A model's objects made and every value written, inside a World batch that is still open: no
// lifecycle call has run and game code cannot find them (World::Find and the other look-ups pass
// them by). Wake ends the batch; dropped unwoken, everything it made goes again without a call.
class StagedScene {
public:
    StagedScene(StagedScene&& other) noexcept;
    StagedScene& operator=(StagedScene&&) = delete;
    StagedScene(const StagedScene&) = delete;
    ~StagedScene();

    // Ends the batch: Awake and OnEnable run in scene order. The roots that are still there
    // (lifecycle code may destroy some: a second copy of a manager destroys itself).
    std::vector<SceneObject*> Wake();

private:
    friend class SceneBuilder;
    StagedScene(World& world, std::vector<SceneObject*> roots) : world_(&world), roots_(std::move(roots)) {}

    World* world_;
    std::vector<SceneObject*> roots_;
};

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
    // Makes the objects and writes every value, leaving the batch open (`options.keep` is not
    // used). Throws SceneLoadError, having left nothing. The same rule on other batches.
    static StagedScene Stage(const SceneModel& model, World& world, const SceneBuildOptions& options = {});
};

}  // namespace cab
