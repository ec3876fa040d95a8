#pragma once
// The world: every scene object, the fixed-step loop and its order.
//
// One tick (World::Tick), in this order:
//   1. time advances by 1/60 s (scaled by Time::timeScale)
//   2. pending Starts (components that became live since the last tick)
//   3. trigger overlaps found, then enter/stay/exit delivered
//   4. Update, in stable scene order (depth first over roots, components in order)
//   5. due delayed calls (Invoke / InvokeRepeating)
//   6. timed routines
//   7. LateUpdate
//   8. OnGUI (immediate-mode debug buttons)
//   9. destroys requested during the tick (objects stay in their parent's children until here)
//  10. the requested scene change, if any
//
// Outside the tick, a front end that draws calls BeforeRender before each picture: every live,
// started component's OnWillRenderObject in scene order (what only changes how things look, such
// as a display kept readable from the camera). Headless runs draw nothing and never pay for it.
//
// When a batch of objects is built (a scene load, an Instantiate), lifecycle calls of the objects
// made in it wait until the batch is complete; then every active one's Awake and OnEnable run in
// scene order, before any Start. Objects that existed before the batch keep their usual calls.
//
// Destroy asked for during a tick waits for the end of the tick; asked for from inside an engine
// callback outside a tick (an Awake while a scene is built, an OnDestroy), it waits until that
// callback's caller is done, so no engine loop ever sees an object vanish under it.
// There is one World at a time in a process; game code reaches it through World::Current().
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/TriggerSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scheduler.h"

namespace cab {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // A new active object under `parent` (nullptr: a root of the current scene).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep clone of `original` (objects, components, serialized fields) under `parent`; references
    // inside the clone point into the clone. The clone keeps the original's active flag.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // Marks an object or component for destruction at the end of the tick (or now, outside a tick
    // and outside any engine callback). A Transform cannot be destroyed on its own.
    void Destroy(Object* target);
    // At once; but inside a tick or an engine callback it waits like Destroy, since the loop that
    // called it still holds the object.
    void DestroyImmediate(SceneObject* target);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    void Tick();
    void Tick(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    bool InTick() const { return inTick_; }
    // The pass before a picture is drawn (see the header comment); not during a tick.
    void BeforeRender();

    // Runs `fn` after the current tick (at once when not in a tick). One request at a time: a
    // later request replaces an earlier one, like a second scene load in the same frame.
    void RequestAfterTick(std::function<void()> fn);
    // Destroys every object that is not kept across loads, now, with OnDisable/OnDestroy; roots made
    // in an open batch (the scene being loaded) stay, and the look-ups below (Find, FindWithTag,
    // FindAllWithComponent) pass them by meanwhile.
    void UnloadSceneObjects();

    const std::vector<Transform*>& roots() const { return roots_; }
    SceneObject* Find(std::string_view path) const;  // "A/B#2/C"; nullptr when none
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithComponent(const ClassInfo& type, bool includeInactive) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindAllWithComponent(ClassOf<T>(), includeInactive);
        return all.empty() ? nullptr : all.front()->template GetComponent<T>();
    }
    size_t ObjectCount() const { return objects_.size(); }

    // Batches: see the header comment. Nested batches run lifecycle when the outermost ends.
    // A component added during a batch to an object made before it wakes at once.
    void BeginBatch();
    void EndBatch();
    // Drops everything created in the open batch without any lifecycle call (a refused load).
    void AbortBatch();

    Scheduler& scheduler() { return scheduler_; }
    TriggerSystem& triggers() { return triggers_; }

    // Internal hooks used by SceneObject and Component.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(SceneObject& o);
    void OnEnabledChanged(Component& c);
    void OnHierarchyChanged(SceneObject& o, Transform* oldParent);
    void MarkOrderDirty() { OrderChanged(); }

    // Moves on whenever objects or components come or go, the hierarchy or its order changes, or
    // something becomes live or stops being live; not when fields change. A cache built from the
    // structure holds while this stands. Never the same in two worlds.
    uint64_t structureVersion() const { return structureVersion_; }
    // Moves on when the scene order of existing objects changes (a new parent, a new sibling or root
    // index, a root that appears in a refused batch); not when objects come or go at the end of their
    // parent's children or are destroyed: a list kept in scene order holds while this stands.
    uint64_t orderVersion() const { return orderVersion_; }

    // Every component that is a `type` (of that class or one derived from it), of any object, in no
    // particular order. Made on the first call by one walk, then kept as components come and go;
    // `version` moves whenever one does. The pointers are valid while `version` stands.
    struct TypeIndex {
        std::vector<Component*> items;
        uint64_t version = 0;
    };
    const TypeIndex& IndexOf(const ClassInfo& type);
    // Sibling indices from the roots down to `o`: of two objects, the one whose place compares lower
    // comes first in scene order (an ancestor before its descendants).
    std::vector<size_t> ScenePlace(const SceneObject& o) const;
    void SetRootIndex(Transform& root, int index);

    // Held while the engine calls game code outside a tick: destroys asked for meanwhile are
    // carried out when the outermost scope closes.
    class DispatchScope {
    public:
        explicit DispatchScope(World& w) : world_(w) { ++world_.dispatchDepth_; }
        ~DispatchScope() {
            if (--world_.dispatchDepth_ == 0) world_.FlushDestroys();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        World& world_;
    };

private:
    void StructureChanged() { structureVersion_ = ++lastStructureVersion_; }
    // The scene order of existing objects changed, so the per-tick lists are made anew.
    void OrderChanged() {
        StructureChanged();
        orderDirty_ = true;
        orderVersion_ = structureVersion_;
    }
    void IndexAdd(Component& c);
    void IndexRemove(Component& c);
    // A component became live or stopped being live: the per-tick lists change only when it has a
    // callback in one of them.
    void LivenessChanged(const Component& c);
    void AddRoot(Transform* t) { roots_.push_back(t); }
    bool Hidden(const Transform& root) const { return hideBatch_ && root.gameObject().pendingBatch_; }
    void RemoveRoot(Transform* t);
    void RefreshHierarchy(SceneObject& o, bool parentActive);
    void Wake(Component& c);
    void MakeLive(Component& c);
    void MakeDead(Component& c);
    void StopRoutinesBelow(SceneObject& o);
    void RebuildOrder();
    // Puts the components whose liveness changed since the lists were made into them, or out.
    void ApplyLiveness();
    void Unlist(Component& c);
    void List(Component& c);
    // Whether `a` comes before `b` in scene order (depth first, components in their order).
    bool ComesBefore(const Component& a, const Component& b) const;
    void RunStarts();
    void ProcessDestroys();
    void FlushDestroys();
    bool DeferDestroys() const { return inTick_ || dispatchDepth_ > 0 || processingDestroys_; }
    void ForgetComponent(Component& c);
    void DestroyNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void FreeObject(SceneObject& o);
    void CallSafely(const char* what, Component& c, void (Component::*fn)());
    static void ReportFailure(const char* what, Component& c, const std::exception& e);
    template <void (Component::*Call)()>
    void RunPass(std::vector<Component*>& list, const char* what);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> updateOrder_, lateOrder_, guiOrder_, renderOrder_;
    // Listed components that became live or stopped being live since the lists were made: put in
    // or taken out before the next pass, where scene order puts them, instead of a walk over the
    // scene for each (a flight shows and hides status pictures and triggers all the time).
    std::vector<Component*> livenessChanged_;
    bool listHoles_ = false;  // a component was freed while a list was walked: it left a hole
    std::vector<Ref<Component>> pendingStart_, pendingStartSwap_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<SceneObject*> batchCreated_;
    int batchDepth_ = 0;
    int dispatchDepth_ = 0;
    bool orderDirty_ = true;
    static inline uint64_t lastStructureVersion_ = 0;
    uint64_t structureVersion_ = ++lastStructureVersion_;
    uint64_t orderVersion_ = structureVersion_;
    struct IndexedType {
        const ClassInfo* type;
        TypeIndex index;
    };
    std::vector<std::unique_ptr<IndexedType>> indexes_;  // few: the types somebody asked for
    bool inTick_ = false;
    bool walkingOrder_ = false;  // an update list is being walked: freed components leave a hole
    bool processingDestroys_ = false;
    bool hideBatch_ = false;  // an unload runs beside a staged scene (UnloadSceneObjects)
    std::function<void()> afterTick_;
    Scheduler scheduler_;
    TriggerSystem triggers_;
};

// Shorthands that read like the engines game code is written against.
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline void Destroy(Object* target) {
    World::Current().Destroy(target);
}
inline void DontDestroyOnLoad(SceneObject* o) {
    World::Current().DontDestroyOnLoad(o);
}

}  // namespace cab
