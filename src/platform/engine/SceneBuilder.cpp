/*
 * Turns a parsed SceneModel into live objects inside a world batch, so that a scene appears whole
 * or not at all. Stage creates the objects and components, then writes their values through
 * ModelContext, which resolves references between them. The StagedScene it returns owns the open
 * batch: Wake ends it and hands over the roots, while destroying it unwoken aborts it. Build is
 * the two in one call.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/engine/World.h"

#include <functional>
#include <utility>

#include "platform/scene/ObjectReference.h"

namespace cab {

namespace {

class ModelContext final : public ReadContext {
public:
    ModelContext(const SceneModel& m, const std::vector<SceneObject*>& objects, World& w, bool worldPaths)
        : m_(m), objects_(objects), world_(w), worldPaths_(worldPaths) {}

    // The scope of the node being written, passed to FindNode for its references. Stage must set
    // it before writing each node's values.
    int scope = -1;

    Object* ResolveReference(const Json& value, const ClassInfo& target) override {
        ObjectReference r = ObjectReference::Parse(value);
        std::string error;
        int n = m_.FindNode(r.path, scope, error);
        SceneObject* o = n >= 0 ? objects_[n] : nullptr;
        // The world is searched only after the model has no match, so the model's own objects win.
        // Paths starting with "." never reach the world.
        if (!o && worldPaths_ && !r.path.starts_with(".")) o = world_.Find(r.path);
        if (!o) throw ReflectError(error);
        return r.Select(*o, target);
    }

private:
    const SceneModel& m_;
    const std::vector<SceneObject*>& objects_;
    World& world_;
    bool worldPaths_;
};

void Write(const SceneModel& m, ModelContext& ctx, Object& self, const ValueEntry& v) {
    try {
        v.field->Write(static_cast<void*>(&self), *v.value, &ctx);
    } catch (const ReflectError& e) {
        Origin at = v.origin;
        // Extends the entry's position by the place inside the value where reading failed, so the
        // error points at the nested part.
        at.pointer += e.Pointer();
        throw SceneLoadError(m.ErrorAt(at, e.what()));
    } catch (const std::exception& e) {
        throw SceneLoadError(
            m.ErrorAt(v.origin, std::string("cannot set ") + v.field->name + ": " + e.what()));
    }
}

}  // namespace

// The source gives up its world pointer, so only one of the two can end or abort the batch.
StagedScene::StagedScene(StagedScene&& other) noexcept
    : world_(std::exchange(other.world_, nullptr)), roots_(std::move(other.roots_)) {}

StagedScene::~StagedScene() {
    if (world_) world_->AbortBatch();
}

std::vector<SceneObject*> StagedScene::Wake() {
    // Cleared first, so the destructor will not abort a batch that was ended, and a second Wake
    // returns an empty list.
    World* world = std::exchange(world_, nullptr);
    if (!world) return {};
    // Ending the batch can run code that destroys a root. The Refs let such roots be left out of
    // the result.
    std::vector<Ref<SceneObject>> refs(roots_.begin(), roots_.end());
    world->EndBatch();
    std::vector<SceneObject*> roots;
    for (auto& r : refs)
        if (SceneObject* o = r.Get()) roots.push_back(o);
    return roots;
}

std::vector<SceneObject*> SceneBuilder::Build(const SceneModel& m, World& world,
                                              const SceneBuildOptions& options) {
    StagedScene staged = Stage(m, world, options);
    if (!options.keep) return {};  // dropped: the batch is undone
    return staged.Wake();
}

StagedScene SceneBuilder::Stage(const SceneModel& m, World& world, const SceneBuildOptions& options) {
    std::vector<SceneObject*> objects(m.nodes.size(), nullptr);
    std::vector<std::vector<Component*>> components(m.nodes.size());
    std::vector<SceneObject*> roots;
    world.BeginBatch();
    try {
        // Depth first, so creation order is scene order (the order of Awake and OnEnable).
        std::function<void(int, Transform*)> create = [&](int n, Transform* under) {
            const NodeEntry& e = m.nodes[n];
            SceneObject* o = world.CreateObject(e.name, under);
            o->tag = e.tag;
            if (!e.active) o->SetActive(false);
            objects[n] = o;
            for (const ComponentEntry& c : e.components) {
                Component* added = o->AddComponent(*c.type);
                if (!added) throw SceneLoadError(m.ErrorAt(c.origin, "cannot add a " + c.type->name));
                components[n].push_back(added);
            }
            // Children follow their parent's components, and nothing is written until every root's
            // tree exists, so a reference may point to an object later in the scene.
            for (int child : e.children) create(child, &o->transform());
        };
        for (int r : m.roots) {
            create(r, options.parent);
            roots.push_back(objects[r]);
        }
        ModelContext ctx(m, objects, world, options.worldPaths);
        for (size_t n = 0; n < m.nodes.size(); ++n) {
            const NodeEntry& e = m.nodes[n];
            if (!objects[n]) continue;  // not reachable from a root (cannot happen for parsed models)
            ctx.scope = e.scope;
            for (const ValueEntry& v : e.transform) Write(m, ctx, objects[n]->transform(), v);
            for (size_t i = 0; i < e.components.size(); ++i) {
                Component& c = *components[n][i];
                if (e.components[i].enabled) c.SetEnabled(*e.components[i].enabled);
                for (const ValueEntry& v : e.components[i].fields) Write(m, ctx, c, v);
            }
        }
    } catch (...) {
        // No StagedScene exists yet to undo the batch, so a failure at any step aborts it here
        // before the error goes on.
        world.AbortBatch();
        throw;
    }
    return StagedScene(world, std::move(roots));
}

}  // namespace cab
