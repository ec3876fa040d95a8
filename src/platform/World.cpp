/*
 * Owns the scene objects and drives their components through Awake, OnEnable, Start, the per-tick
 * callbacks, OnDisable and OnDestroy. Objects live in objects_, while roots_ and the child lists
 * give the tree order from which the per-tick lists are rebuilt whenever orderDirty_ is set.
 * Creation inside a batch postpones callbacks until EndBatch, and Destroy inside a tick postpones
 * removal until the tick's end. Callbacks may change the scene at almost every step, so the code
 * rechecks flags after each one and holds Refs where an object might be gone by the next
 * iteration.
 */
#include "platform/World.h"

#include <algorithm>
#include <exception>

#include "platform/Debug.h"
#include "platform/ImmediateGui.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace cab {

namespace {
World* g_current = nullptr;

// Visits a parent before its children, in sibling order. The index is checked against the current
// size each time, so children appended by fn are visited as well.
void ForEachDepthFirst(Transform& t, const std::function<void(SceneObject&)>& fn) {
    fn(t.gameObject());
    for (size_t i = 0; i < t.children().size(); ++i) ForEachDepthFirst(*t.children()[i], fn);
}
}  // namespace

World::World() {
    if (g_current) Debug::LogError("a second World was created while one exists; the newer one is now current");
    g_current = this;
    Time::Reset();
    // Keep the per-tick lists' memory so a steady-state tick allocates nothing.
    updateOrder_.reserve(1024);
    lateOrder_.reserve(256);
    guiOrder_.reserve(16);
    pendingStart_.reserve(256);
    pendingStartSwap_.reserve(256);
    destroyQueue_.reserve(256);
}

World::~World() {
    // Everything goes, persistent objects too, with the usual callbacks.
    batchDepth_ = 0;
    // Clearing the flag makes UnloadSceneObjects take every root. g_current is reset only after
    // that, since callbacks may still call Current(), which terminates the process when there is
    // no World.
    for (auto& o : objects_) o->persistent_ = false;
    UnloadSceneObjects();
    scheduler_.Clear();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        Debug::LogError("no World exists; game code ran outside the engine");
        std::terminate();
    }
    return *g_current;
}

// For callers that can run without a World: gives null where Current() would terminate.
World* World::TryCurrent() { return g_current; }

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* o = owned.get();
    // Must equal the object's position in objects_; FreeObject uses it to remove the object
    // without a search.
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    // The transform comes first and never runs lifecycle code of its own worth calling.
    auto t = std::make_unique<Transform>();
    t->owner_ = o;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    // Remembered so that EndBatch can run the postponed callbacks, or AbortBatch can free the
    // object.
    if (batchDepth_ > 0) batchCreated_.push_back(o);
    if (parent) {
        parent->children_.push_back(o->transform_);
        o->transform_->parent_ = parent;
        // A child made under a persistent parent survives scene unloading together with it.
        o->persistent_ = parent->gameObject().persistent_;
    } else {
        AddRoot(o->transform_);
    }
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
    orderDirty_ = true;
    return o;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    BeginBatch();
    // First every object and component, so that references anywhere in the copy can be remapped.
    std::function<SceneObject*(const SceneObject&, Transform*)> build = [&](const SceneObject& src,
                                                                             Transform* under) {
        SceneObject* dst = CreateObject(src.name, under);
        dst->tag = src.tag;
        dst->activeSelf_ = src.activeSelf_;
        // CreateObject worked out the active state from the default activeSelf_, so it is redone
        // with the copied one. The open batch keeps this from running callbacks.
        RefreshHierarchy(*dst, !under || under->gameObject().activeInHierarchy());
        map.Add(src.GetId(), dst);
        map.Add(src.transform_->GetId(), dst->transform_);
        // Starts at 1 because slot 0 is the Transform, which CreateObject has already made.
        for (size_t i = 1; i < src.components_.size(); ++i) {
            const Component& sc = *src.components_[i];
            Component* dc = dst->AddComponent(sc.GetClass());
            if (dc) map.Add(sc.GetId(), dc);
        }
        pairs.emplace_back(&src, dst);
        for (Transform* child : src.transform_->children_) build(child->gameObject(), dst->transform_);
        return dst;
    };
    SceneObject* root = build(original, parent);
    // Second pass, once the map is complete: a field that refers to an object copied later in the
    // tree can already be remapped. Slot 0 is included here, so the local pose is copied too.
    for (auto& [src, dst] : pairs) {
        for (size_t i = 0; i < src->components_.size() && i < dst->components_.size(); ++i) {
            Component& sc = *src->components_[i];
            Component& dc = *dst->components_[i];
            sc.GetClass().ForEachField(
                [&](const FieldInfo& f) { f.CopyValue(static_cast<Object*>(&dc), static_cast<Object*>(&sc), &map); });
            dc.enabled_ = sc.enabled_;
        }
    }
    // Awake and OnEnable run only now, when the fields hold their copied values, unless an outer
    // batch is still open.
    EndBatch();
    return root;
}

// Outside a tick the target goes at once. During a tick it is only queued, so the rest of the tick
// still runs with it in place and ProcessDestroys removes it near the end.
void World::Destroy(Object* target) {
    if (!target) return;
    if (!inTick_) {
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            DestroyImmediate(o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (dynamic_cast<Transform*>(c)) {
                Debug::LogError("a Transform cannot be destroyed; destroy its object instead");
                return;
            }
            DestroyComponentNow(*c);
        }
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        if (o->destroying_) return;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroying_) return;
    }
    destroyQueue_.push_back(Ref<Object>(target));
}

void World::DestroyImmediate(SceneObject* target) {
    if (target && !target->destroying_) DestroyNow(*target);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + object->name);
        return;
    }
    // The whole subtree is marked, and objects created under it later take the flag from their
    // parent in CreateObject.
    ForEachDepthFirst(object->transform(), [](SceneObject& o) { o.persistent_ = true; });
}

// Outside a tick fn runs immediately. During a tick a single request is kept: a later one replaces
// the earlier, and an empty function cancels it.
void World::RequestAfterTick(std::function<void()> fn) {
    if (inTick_)
        afterTick_ = std::move(fn);
    else if (fn)
        fn();
}

void World::UnloadSceneObjects() {
    // Collected first because DestroyNow edits roots_. Refs are used since a callback of one
    // doomed object may destroy another, which then reads as null and is skipped.
    std::vector<Ref<SceneObject>> doomed;
    for (Transform* r : roots_)
        if (!r->gameObject().persistent_) doomed.emplace_back(&r->gameObject());
    for (auto& d : doomed)
        if (SceneObject* o = d.Get()) DestroyNow(*o);
    scheduler_.Compact();
}

SceneObject* World::Find(std::string_view path) const {
    // Each segment is a name, optionally "#k" for the k-th sibling of that name (0 is the first).
    const std::vector<Transform*>* level = &roots_;
    SceneObject* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(start, slash - start);
        size_t k = 0;
        // "Box#2" gives the name "Box" and k = 2, the third sibling of that name; without a suffix
        // k stays 0. The last '#' counts, and text after it that does not parse as an index makes
        // the whole lookup fail.
        if (auto hash = seg.rfind('#'); hash != std::string_view::npos) {
            if (!ParseIndex(seg.substr(hash + 1), k)) return nullptr;
            seg = seg.substr(0, hash);
        }
        found = nullptr;
        size_t seen = 0;
        for (Transform* t : *level) {
            if (t->gameObject().destroying_ && !inTick_) continue;
            // seen goes up only on a name match, because && skips the increment otherwise. With k
            // = 1 the first match compares 0 and moves on, the second compares 1 and is taken.
            if (t->gameObject().name == seg && seen++ == k) {
                found = &t->gameObject();
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->transform_->children_;
        start = slash + 1;
    }
    return found;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* hit = nullptr;
    for (Transform* r : roots_) {
        if (hit) break;
        ForEachDepthFirst(*r, [&](SceneObject& o) {
            // The traversal cannot stop early, so !hit keeps the first match in tree order; the
            // outer loop then skips the remaining roots.
            if (!hit && o.activeInHierarchy_ && o.tag == tag) hit = &o;
        });
    }
    return hit;
}

std::vector<SceneObject*> World::FindAllWithComponent(const ClassInfo& type, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (Transform* r : roots_)
        ForEachDepthFirst(*r, [&](SceneObject& o) {
            if ((includeInactive || o.activeInHierarchy_) && o.GetComponent(type)) out.push_back(&o);
        });
    return out;
}

// ---- batches -------------------------------------------------------------------------------------

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    if (batchDepth_ == 0) return;
    // Batches nest: only the outermost End, taking the depth from 1 to 0, runs the callbacks. From
    // then on, components added by those callbacks wake at once.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<SceneObject>> created;
    // The list is copied into Refs and cleared first, as callbacks may open a batch of their own
    // or destroy objects that are still waiting here.
    created.reserve(batchCreated_.size());
    for (SceneObject* o : batchCreated_) created.emplace_back(o);
    batchCreated_.clear();
    // Awake and OnEnable for each component, object by object in creation (scene) order.
    for (auto& r : created) {
        SceneObject* o = r.Get();
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy_) break;
            // A component may already have been woken by an earlier callback in this loop, for
            // example one that toggled its object; awoken_ and live_ keep it from being woken or
            // enabled twice.
            if (!c->awoken_) {
                c->awoken_ = true;
                CallSafely("Awake", *c, &Component::Awake);
            }
            if (c->enabled_ && !c->live_ && o->activeInHierarchy_) MakeLive(*c);
        }
    }
    orderDirty_ = true;
}

void World::AbortBatch() {
    if (batchDepth_ == 0) return;
    batchDepth_ = 0;
    std::vector<SceneObject*> created;
    // Swapped out because FreeObject erases from batchCreated_, which would disturb a loop running
    // over it.
    created.swap(batchCreated_);
    // Children before parents, with no callbacks: none of them ever ran.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) c->awoken_ = false;
        FreeObject(*o);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------------

void World::CallSafely(const char* what, Component& c, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        // A std::exception from game code ends only that one callback; the caller carries on with
        // the next component.
        Debug::LogError(std::string(what) + " of " + c.GetClass().name + " on " + c.owner_->Path() +
                        " failed: " + e.what());
    }
}

void World::OnComponentAdded(Component& c) {
    orderDirty_ = true;
    // During a batch the object may not be fully set up, so EndBatch wakes the component instead.
    if (batchDepth_ > 0) return;
    SceneObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return;
    c.awoken_ = true;
    CallSafely("Awake", c, &Component::Awake);
    // Everything is tested again after Awake, which may have disabled the component, enabled it
    // already or deactivated its object.
    if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && !c.destroying_) MakeLive(c);
}

void World::MakeLive(Component& c) {
    // Set before OnEnable, so that a component disabling itself there is seen as live and gets its
    // OnDisable.
    c.live_ = true;
    // Disabling and enabling again before the first Start queues the component twice; RunStarts
    // skips the second entry through started_.
    if (!c.started_) pendingStart_.emplace_back(&c);
    orderDirty_ = true;
    CallSafely("OnEnable", c, &Component::OnEnable);
}

void World::MakeDead(Component& c) {
    c.live_ = false;
    orderDirty_ = true;
    CallSafely("OnDisable", c, &Component::OnDisable);
}

void World::OnEnabledChanged(Component& c) {
    // EndBatch reads enabled_ when it wakes the component, so the change is not lost.
    if (batchDepth_ > 0) return;
    SceneObject& o = *c.owner_;
    if (c.enabled_) {
        if (!o.activeInHierarchy_ || c.live_ || c.destroying_) return;
        if (!c.awoken_) {
            c.awoken_ = true;
            CallSafely("Awake", c, &Component::Awake);
        }
        if (c.enabled_ && !c.live_ && o.activeInHierarchy_) MakeLive(c);
    } else if (c.live_) {
        MakeDead(c);
    }
}

void World::OnActiveChanged(SceneObject& o) {
    Transform* p = o.transform_->parent_;
    RefreshHierarchy(o, !p || p->gameObject().activeInHierarchy_);
}

void World::OnHierarchyChanged(SceneObject& o, Transform* oldParent) {
    // SetParent has already rewritten the links; only the root list and the inherited state
    // remain. A null oldParent means the object was a root, a null parent_ means it is one now.
    if (oldParent == nullptr) RemoveRoot(o.transform_);
    if (o.transform_->parent_ == nullptr) AddRoot(o.transform_);
    Transform* p = o.transform_->parent_;
    if (p) o.persistent_ = p->gameObject().persistent_;
    RefreshHierarchy(o, !p || p->gameObject().activeInHierarchy_);
    orderDirty_ = true;
}

void World::RefreshHierarchy(SceneObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_ && !o.destroying_;
    // Unchanged here means that nothing changes for the descendants either, as their state depends
    // on this one, so the walk stops. An object with activeSelf_ off shields its subtree from
    // changes above it.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    orderDirty_ = true;
    if (batchDepth_ == 0) {
        if (now) {
            for (size_t i = 1; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (!o.activeInHierarchy_) break;  // a callback deactivated it again
                if (c.destroying_) continue;
                if (!c.awoken_) {
                    c.awoken_ = true;
                    CallSafely("Awake", c, &Component::Awake);
                }
                if (c.enabled_ && !c.live_ && o.activeInHierarchy_) MakeLive(c);
            }
        } else {
            for (size_t i = 1; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.live_) MakeDead(c);
                // Deactivating an object also stops its components' scheduled work, live or not.
                // Merely disabling a component, in OnEnabledChanged, does not.
                scheduler_.StopAll(c);
            }
        }
    }
    // Children follow; a callback may have changed this object's state again, so read it fresh.
    for (size_t i = 0; i < o.transform_->children_.size(); ++i)
        RefreshHierarchy(o.transform_->children_[i]->gameObject(), o.activeInHierarchy_);
}

void World::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    // Finding nothing is fine: DestroyNow takes the root out, and FreeObject then asks again for
    // the same transform.
    if (it != roots_.end()) roots_.erase(it);
}

// ---- the tick ------------------------------------------------------------------------------------

void World::RebuildOrder() {
    // The lists follow tree order, then component order within an object. lifecycleFlags keeps out
    // components whose class lacks the callback, so they cost nothing per tick.
    updateOrder_.clear();
    lateOrder_.clear();
    guiOrder_.clear();
    for (Transform* r : roots_)
        ForEachDepthFirst(*r, [&](SceneObject& o) {
            if (!o.activeInHierarchy_) return;
            for (auto& c : o.components_) {
                if (!c->live_) continue;
                uint32_t f = c->GetClass().lifecycleFlags;
                if (f & kHasUpdate) updateOrder_.push_back(c.get());
                if (f & kHasLateUpdate) lateOrder_.push_back(c.get());
                if (f & kHasOnGUI) guiOrder_.push_back(c.get());
            }
        });
    orderDirty_ = false;
}

void World::RunStarts() {
    // Components that become live during a Start get their Start in this same step.
    while (!pendingStart_.empty()) {
        pendingStartSwap_.clear();
        // Start may push to pendingStart_, so the loop runs over a swapped-out list and the outer
        // loop picks up the additions. Swapping also lets both vectors keep their memory.
        pendingStartSwap_.swap(pendingStart_);
        for (auto& r : pendingStartSwap_) {
            Component* c = r.Get();
            // The entry may be stale: destroyed, already started, or disabled since it was queued.
            // A disabled one is dropped here and queued again by MakeLive when it is next enabled.
            if (!c || c->started_ || !c->live_ || c->destroying_) continue;
            c->started_ = true;
            CallSafely("Start", *c, &Component::Start);
        }
    }
    pendingStartSwap_.clear();
}

// Runs one fixed step in a set order: clock, Starts, triggers, Update, invokes and routines,
// LateUpdate, OnGUI, queued destroys. started_ is set only by RunStarts at the beginning, so a
// component created during Update gets its Start and first Update in the next tick.
void World::Tick() {
    inTick_ = true;
    Time::unscaledDeltaTime = Time::kTickSeconds;
    // Scaled time follows timeScale: at 0.5 it advances half a tick, at 0 it stands still while
    // unscaledTime and frameCount go on.
    Time::deltaTime = Time::kTickSeconds * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    ++Time::frameCount;

    RunStarts();
    triggers_.Step();

    if (orderDirty_) RebuildOrder();
    for (size_t i = 0; i < updateOrder_.size(); ++i) {
        // The list is not rebuilt during the loop, so the flags are checked just before each call
        // to leave out components that were disabled or marked for destruction by an earlier
        // Update.
        Component* c = updateOrder_[i];
        if (c->live_ && c->started_ && !c->destroying_) CallSafely("Update", *c, &Component::Update);
    }
    scheduler_.RunDueInvokes(Time::time);
    scheduler_.RunRoutines();
    if (orderDirty_) RebuildOrder();
    for (size_t i = 0; i < lateOrder_.size(); ++i) {
        Component* c = lateOrder_[i];
        if (c->live_ && c->started_ && !c->destroying_) CallSafely("LateUpdate", *c, &Component::LateUpdate);
    }
    if (orderDirty_) RebuildOrder();
    Gui::BeginPass();
    for (size_t i = 0; i < guiOrder_.size(); ++i) {
        Component* c = guiOrder_[i];
        if (c->live_ && c->started_ && !c->destroying_) CallSafely("OnGUI", *c, &Component::OnGUI);
    }
    Gui::EndPass();
    ProcessDestroys();
    scheduler_.Compact();
    // Cleared only after the queued destroys, so a Destroy made by their callbacks still joins the
    // queue. The function run below is outside the tick: its own Destroy calls act at once.
    inTick_ = false;
    Input::EndTick();
    if (afterTick_) {
        // Moved out and cleared first, so the stored request is already gone when fn runs and
        // cannot be run a second time.
        auto fn = std::move(afterTick_);
        afterTick_ = nullptr;
        fn();
    }
}

void World::ProcessDestroys() {
    // The size is read again on each pass, so targets queued by an OnDestroy go in this same tick.
    // An object queued twice, or freed along with its parent, reads as null the second time.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].Get();
        if (!target) continue;
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            if (!o->destroying_) DestroyNow(*o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (!c->destroying_ && !dynamic_cast<Transform*>(c)) DestroyComponentNow(*c);
        }
    }
    destroyQueue_.clear();
}

void World::DestroyComponentNow(Component& c) {
    // Set before the callbacks, which can then neither enable the component again nor start a
    // second destruction of it.
    c.destroying_ = true;
    if (c.live_) MakeDead(c);
    scheduler_.StopAll(c);
    // OnDestroy is paired with Awake: a component on an object that was never active gets neither.
    if (c.awoken_) CallSafely("OnDestroy", c, &Component::OnDestroy);
    SceneObject& o = *c.owner_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    orderDirty_ = true;
}

void World::DestroyNow(SceneObject& root) {
    // Mark the whole subtree first, so callbacks see it as going and cannot revive it.
    std::vector<Ref<SceneObject>> subtree;
    ForEachDepthFirst(root.transform(), [&](SceneObject& o) {
        o.destroying_ = true;
        subtree.emplace_back(&o);
    });
    // Two passes over the subtree: every OnDisable runs before the first OnDestroy, so an
    // OnDestroy can still reach the other objects of the subtree, already disabled but not yet
    // freed.
    for (auto& r : subtree) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.live_) MakeDead(c);
            scheduler_.StopAll(c);
        }
        o->activeInHierarchy_ = false;
    }
    for (auto& r : subtree) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) CallSafely("OnDestroy", c, &Component::OnDestroy);
        }
    }
    // Detach the root, then free children before parents.
    Transform* t = root.transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
        t->parent_ = nullptr;
    } else {
        RemoveRoot(t);
    }
    // The subtree was listed parents first, so the reverse order frees the deepest objects first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        if (SceneObject* o = it->Get()) FreeObject(*o);
    orderDirty_ = true;
}

// Only unlinks and frees, with no callbacks; DestroyNow and AbortBatch deal with those beforehand.
// Each list holding a raw pointer to the object or its transform has to drop it before objects_
// releases the memory.
void World::FreeObject(SceneObject& o) {
    Transform* t = o.transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    } else {
        RemoveRoot(t);
    }
    for (Transform* c : t->children_) c->parent_ = nullptr;
    t->children_.clear();
    auto ib = std::find(batchCreated_.begin(), batchCreated_.end(), &o);
    if (ib != batchCreated_.end()) batchCreated_.erase(ib);
    size_t idx = o.worldIndex_;
    if (idx < objects_.size() && objects_[idx].get() == &o) {
        // Removal without shifting: taking slot 1 out of five moves the last object from slot 4 to
        // slot 1 and sets its worldIndex_ to 1.
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
        objects_.pop_back();
    }
    orderDirty_ = true;
}

}  // namespace cab
