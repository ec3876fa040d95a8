#include "platform/engine/World.h"

#include <algorithm>
#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecord.h"
#include "platform/physics/Collider.h"
#include "platform/ui/ImmediateGui.h"

namespace cab {

namespace {
World* g_current = nullptr;
constexpr double kTicksPerSecond = 60.0;

template <class Fn>
void ForEachDepthFirst(Transform& t, Fn&& fn) {
    fn(t.gameObject());
    for (size_t i = 0; i < t.children().size(); ++i) ForEachDepthFirst(*t.children()[i], fn);
}

// The same over active objects only: below an inactive object nothing is active, so the walk does
// not go there (a scene keeps whole inactive subtrees, such as the levels not being played).
template <class Fn>
void ForEachActiveDepthFirst(Transform& t, Fn&& fn) {
    if (!t.gameObject().activeInHierarchy()) return;
    fn(t.gameObject());
    for (size_t i = 0; i < t.children().size(); ++i) ForEachActiveDepthFirst(*t.children()[i], fn);
}

}  // namespace

World::World() {
    if (g_current)
        Debug::LogError("a second World was created while one exists; the newer one is now current");
    g_current = this;
    Time::Reset();
    // Keep the per-tick lists' memory so a steady-state tick allocates nothing.
    updateOrder_.reserve(1024);
    lateOrder_.reserve(256);
    guiOrder_.reserve(16);
    pendingStart_.reserve(256);
    pendingStartSwap_.reserve(256);
    destroyQueue_.reserve(256);
    livenessChanged_.reserve(256);
}

World::~World() {
    // Everything goes, persistent objects too, with the usual callbacks.
    batchDepth_ = 0;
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

World* World::TryCurrent() {
    return g_current;
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* o = owned.get();
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    // The transform comes first and never runs lifecycle code of its own worth calling.
    auto t = std::make_unique<Transform>();
    o->transform_ = t.get();
    o->Attach(std::move(t));
    if (batchDepth_ > 0) {
        o->pendingBatch_ = true;
        batchCreated_.push_back(o);
    }
    if (parent) {
        parent->children_.push_back(o->transform_);
        o->transform_->parent_ = parent;
        o->persistent_ = parent->gameObject().persistent_;
    } else {
        AddRoot(o->transform_);
    }
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
    StructureChanged();
    return o;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    Ref<SceneObject> result;
    {
        DispatchScope scope(*this);
        // The source subtree is listed before anything is made, so that cloning under the original
        // itself copies the original as it was, not the copy too.
        struct Source {
            const SceneObject* object;
            size_t parent;  // index in `sources`; the root's is its own
        };
        std::vector<Source> sources{{&original, 0}};
        for (size_t i = 0; i < sources.size(); ++i)
            for (Transform* child : sources[i].object->transform_->children_)
                sources.push_back({&child->gameObject(), i});

        CloneMap map;
        std::vector<SceneObject*> made(sources.size());
        BeginBatch();
        // Every object and component first, so that references anywhere in the copy can be remapped.
        for (size_t i = 0; i < sources.size(); ++i) {
            const SceneObject& src = *sources[i].object;
            Transform* under = i == 0 ? parent : made[sources[i].parent]->transform_;
            SceneObject* dst = CreateObject(src.name, under);
            dst->tag = src.tag;
            dst->activeSelf_ = src.activeSelf_;
            RefreshHierarchy(*dst, !under || under->gameObject().activeInHierarchy_);
            map.Add(src.GetId(), dst);
            map.Add(src.transform_->GetId(), dst->transform_);
            for (size_t k = 1; k < src.components_.size(); ++k) {
                const Component& sc = *src.components_[k];
                if (Component* dc = dst->AddComponent(sc.GetClass())) map.Add(sc.GetId(), dc);
            }
            made[i] = dst;
        }
        for (const Source& s : sources) {
            for (const auto& sc : s.object->components_) {
                auto* dc = static_cast<Component*>(map.Find(sc->GetId()));
                if (!dc) continue;
                sc->GetClass().ForEachField([&](const FieldInfo& f) {
                    f.CopyValue(static_cast<Object*>(dc), static_cast<Object*>(sc.get()), &map);
                });
                dc->enabled_ = sc->enabled_;
            }
        }
        result = made[0];
        EndBatch();
    }
    // An Awake may have destroyed the clone already (outside a tick that happens when the scope closes).
    return result.Get();
}

void World::Destroy(Object* target) {
    if (!target) return;
    auto* o = dynamic_cast<SceneObject*>(target);
    auto* c = o ? nullptr : dynamic_cast<Component*>(target);
    if (!o && !c) return;
    if (c && dynamic_cast<Transform*>(c)) {
        Debug::LogError("a Transform cannot be destroyed; destroy its object instead (" + c->owner_->Path() +
                        ")");
        return;
    }
    if (o ? o->destroying_ : (c->destroying_ || c->owner_->destroying_)) return;
    if (DeferDestroys()) {
        destroyQueue_.push_back(Ref<Object>(target));
        return;
    }
    if (o)
        DestroyNow(*o);
    else
        DestroyComponentNow(*c);
}

void World::DestroyImmediate(SceneObject* target) {
    Destroy(target);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + object->name);
        return;
    }
    ForEachDepthFirst(object->transform(), [](SceneObject& o) { o.persistent_ = true; });
}

void World::RequestAfterTick(std::function<void()> fn) {
    if (inTick_)
        afterTick_ = std::move(fn);
    else if (fn)
        fn();
}

void World::UnloadSceneObjects() {
    DispatchScope scope(*this);
    std::vector<Ref<SceneObject>> doomed;
    // A scene staged to follow this one (objects of an open batch) stays, and the going scene's
    // OnDisable and OnDestroy do not find it.
    for (Transform* r : roots_)
        if (!r->gameObject().persistent_ && !r->gameObject().pendingBatch_)
            doomed.emplace_back(&r->gameObject());
    const bool hiding = hideBatch_;
    hideBatch_ = true;
    for (auto& d : doomed)
        if (SceneObject* o = d.Get()) DestroyNow(*o);
    hideBatch_ = hiding;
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
        if (auto hash = seg.rfind('#'); hash != std::string_view::npos) {
            if (!ParseIndex(seg.substr(hash + 1), k)) return nullptr;
            seg = seg.substr(0, hash);
        }
        found = nullptr;
        size_t seen = 0;
        for (Transform* t : *level) {
            if (t->gameObject().destroying_ && !inTick_) continue;
            if (level == &roots_ && Hidden(*t)) continue;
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
        if (Hidden(*r)) continue;
        ForEachActiveDepthFirst(*r, [&](SceneObject& o) {
            if (!hit && o.tag == tag) hit = &o;
        });
    }
    return hit;
}

std::vector<SceneObject*> World::FindAllWithComponent(const ClassInfo& type, bool includeInactive) const {
    std::vector<SceneObject*> out;
    auto add = [&](SceneObject& o) {
        if (o.GetComponent(type)) out.push_back(&o);
    };
    for (Transform* r : roots_) {
        if (Hidden(*r)) continue;
        if (includeInactive)
            ForEachDepthFirst(*r, add);
        else
            ForEachActiveDepthFirst(*r, add);
    }
    return out;
}

std::vector<size_t> World::ScenePlace(const SceneObject& o) const {
    std::vector<size_t> place;
    const Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) {
        const auto& sib = t->parent()->children();
        place.push_back(static_cast<size_t>(std::find(sib.begin(), sib.end(), t) - sib.begin()));
    }
    place.push_back(static_cast<size_t>(std::find(roots_.begin(), roots_.end(), t) - roots_.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

// ---- type indexes --------------------------------------------------------------------------------

const World::TypeIndex& World::IndexOf(const ClassInfo& type) {
    for (auto& i : indexes_)
        if (i->type == &type) return i->index;
    auto made = std::make_unique<IndexedType>(IndexedType{&type, {}});
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->GetClass().IsA(type)) made->index.items.push_back(c.get());
    made->index.version = ++lastStructureVersion_;
    indexes_.push_back(std::move(made));
    return indexes_.back()->index;
}

void World::IndexAdd(Component& c) {
    for (auto& i : indexes_)
        if (c.GetClass().IsA(*i->type)) {
            i->index.items.push_back(&c);
            i->index.version = ++lastStructureVersion_;
        }
}

void World::IndexRemove(Component& c) {
    for (auto& i : indexes_) {
        if (!c.GetClass().IsA(*i->type)) continue;
        auto& items = i->index.items;
        auto it = std::find(items.begin(), items.end(), &c);
        if (it == items.end()) continue;
        *it = items.back();
        items.pop_back();
        i->index.version = ++lastStructureVersion_;
    }
}

// ---- batches -------------------------------------------------------------------------------------

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    DispatchScope scope(*this);
    // Scene order: the batch's top objects (new objects under an old parent, or roots) in scene
    // order, each followed depth first by the new objects below it.
    std::vector<std::pair<std::vector<size_t>, SceneObject*>> tops;
    for (SceneObject* o : batchCreated_) {
        Transform* p = o->transform_->parent_;
        if (!p || !p->gameObject().pendingBatch_) tops.emplace_back(ScenePlace(*o), o);
    }
    std::stable_sort(tops.begin(), tops.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Ref<SceneObject>> ordered;
    ordered.reserve(batchCreated_.size());
    for (auto& top : tops)
        ForEachDepthFirst(*top.second->transform_, [&](SceneObject& o) {
            if (o.pendingBatch_) ordered.emplace_back(&o);
        });
    // From here on they are ordinary objects: a callback that (de)activates one gets the usual calls.
    for (SceneObject* o : batchCreated_) o->pendingBatch_ = false;
    batchCreated_.clear();
    for (auto& r : ordered) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size() && o->activeInHierarchy_; ++i) Wake(*o->components_[i]);
    }
    StructureChanged();
}

void World::AbortBatch() {
    if (batchDepth_ == 0) return;
    batchDepth_ = 0;
    std::vector<SceneObject*> created;
    created.swap(batchCreated_);
    // Children before parents, with no callbacks: none of them ever ran.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) c->awoken_ = false;
        FreeObject(*o);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------------

void World::ReportFailure(const char* what, Component& c, const std::exception& e) {
    Debug::LogError(std::string(what) + " of " + c.GetClass().name + " on " + c.owner_->Path() +
                    " failed: " + e.what());
}

void World::CallSafely(const char* what, Component& c, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        ReportFailure(what, c, e);
    }
}

// One per-tick pass over a list in scene order. The call is a template argument, so each pass is a
// plain virtual call per component.
template <void (Component::*Call)()>
void World::RunPass(std::vector<Component*>& list, const char* what) {
    if (orderDirty_ || listHoles_)
        RebuildOrder();
    else if (!livenessChanged_.empty())
        ApplyLiveness();
    walkingOrder_ = true;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->live_ || !c->started_ || c->destroying_) continue;
        try {
            (c->*Call)();
        } catch (const std::exception& e) {
            ReportFailure(what, *c, e);
        }
    }
    walkingOrder_ = false;
}

void World::OnComponentAdded(Component& c) {
    StructureChanged();
    IndexAdd(c);
    if (c.owner_->pendingBatch_) return;
    DispatchScope scope(*this);
    Wake(c);
}

void World::Wake(Component& c) {
    SceneObject& o = *c.owner_;
    if (c.destroying_ || !o.activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        CallSafely("Awake", c, &Component::Awake);
    }
    // Awake may have disabled it or deactivated its object.
    if (c.enabled_ && !c.live_ && !c.destroying_ && o.activeInHierarchy_) MakeLive(c);
}

namespace {
constexpr uint32_t kListed = kHasUpdate | kHasLateUpdate | kHasOnGUI | kHasOnWillRender;
}

void World::LivenessChanged(const Component& c) {
    StructureChanged();
    // Made anew anyway when the order is dirty; a component that comes and goes twice is put
    // where it belongs once.
    if ((c.GetClass().lifecycleFlags & kListed) && !orderDirty_)
        livenessChanged_.push_back(const_cast<Component*>(&c));
}

void World::MakeLive(Component& c) {
    c.live_ = true;
    if (!c.started_) pendingStart_.emplace_back(&c);
    LivenessChanged(c);
    CallSafely("OnEnable", c, &Component::OnEnable);
}

void World::MakeDead(Component& c) {
    c.live_ = false;
    LivenessChanged(c);
    CallSafely("OnDisable", c, &Component::OnDisable);
}

void World::OnEnabledChanged(Component& c) {
    if (c.owner_->pendingBatch_) return;
    DispatchScope scope(*this);
    if (c.enabled_)
        Wake(c);
    else if (c.live_)
        MakeDead(c);
}

void World::OnActiveChanged(SceneObject& o) {
    DispatchScope scope(*this);
    Transform* p = o.transform_->parent_;
    RefreshHierarchy(o, !p || p->gameObject().activeInHierarchy_);
}

void World::OnHierarchyChanged(SceneObject& o, Transform* oldParent) {
    DispatchScope scope(*this);
    triggers_.MarkBodiesDirty();  // a Rigidbody above may have come or gone
    if (oldParent == nullptr) RemoveRoot(o.transform_);
    if (o.transform_->parent_ == nullptr) AddRoot(o.transform_);
    Transform* p = o.transform_->parent_;
    if (p) {
        // The whole moved subtree now belongs where its new parent does, kept or not.
        bool kept = p->gameObject().persistent_;
        ForEachDepthFirst(*o.transform_, [&](SceneObject& d) { d.persistent_ = kept; });
    }
    RefreshHierarchy(o, !p || p->gameObject().activeInHierarchy_);
    OrderChanged();
}

void World::RefreshHierarchy(SceneObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_ && !o.destroying_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    StructureChanged();
    if (!o.pendingBatch_) {
        if (now) {
            // A callback may deactivate it again: stop there.
            for (size_t i = 1; i < o.components_.size() && o.activeInHierarchy_; ++i) Wake(*o.components_[i]);
        } else {
            for (size_t i = 1; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.live_) MakeDead(c);
                scheduler_.StopAll(c);
            }
        }
    }
    // Children follow; a callback may have changed this object's state again, so read it fresh.
    for (size_t i = 0; i < o.transform_->children_.size(); ++i)
        RefreshHierarchy(o.transform_->children_[i]->gameObject(), o.activeInHierarchy_);
}

void World::SetRootIndex(Transform& root, int index) {
    auto it = std::find(roots_.begin(), roots_.end(), &root);
    if (it == roots_.end()) return;
    roots_.erase(it);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &root);
    OrderChanged();
}

void World::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
}

// ---- the tick ------------------------------------------------------------------------------------

void World::RebuildOrder() {
    for (auto* list : {&updateOrder_, &lateOrder_, &guiOrder_, &renderOrder_}) {
        for (Component* c : *list)
            if (c) c->listed_ = false;
        list->clear();
    }
    for (Transform* r : roots_)
        ForEachActiveDepthFirst(*r, [&](SceneObject& o) {
            for (auto& c : o.components_) {
                if (!c->live_) continue;
                uint32_t f = c->GetClass().lifecycleFlags;
                if (!(f & kListed)) continue;
                c->listed_ = true;
                if (f & kHasUpdate) updateOrder_.push_back(c.get());
                if (f & kHasLateUpdate) lateOrder_.push_back(c.get());
                if (f & kHasOnGUI) guiOrder_.push_back(c.get());
                if (f & kHasOnWillRender) renderOrder_.push_back(c.get());
            }
        });
    livenessChanged_.clear();
    orderDirty_ = false;
    listHoles_ = false;
}

void World::ApplyLiveness() {
    // What a new walk would find: the live ones, in scene order.
    for (Component* c : livenessChanged_) {
        const bool live = c->live_ && c->owner_->activeInHierarchy_;
        if (live && !c->listed_)
            List(*c);
        else if (!live && c->listed_)
            Unlist(*c);
    }
    livenessChanged_.clear();
}

void World::List(Component& c) {
    const uint32_t f = c.GetClass().lifecycleFlags;
    auto insert = [&](std::vector<Component*>& list) {
        auto at = std::partition_point(list.begin(), list.end(),
                                       [&](const Component* x) { return ComesBefore(*x, c); });
        list.insert(at, &c);
    };
    if (f & kHasUpdate) insert(updateOrder_);
    if (f & kHasLateUpdate) insert(lateOrder_);
    if (f & kHasOnGUI) insert(guiOrder_);
    if (f & kHasOnWillRender) insert(renderOrder_);
    c.listed_ = true;
}

void World::Unlist(Component& c) {
    const uint32_t f = c.GetClass().lifecycleFlags;
    auto remove = [&](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), &c);
        if (it != list.end()) list.erase(it);
    };
    if (f & kHasUpdate) remove(updateOrder_);
    if (f & kHasLateUpdate) remove(lateOrder_);
    if (f & kHasOnGUI) remove(guiOrder_);
    if (f & kHasOnWillRender) remove(renderOrder_);
    c.listed_ = false;
}

bool World::ComesBefore(const Component& a, const Component& b) const {
    const SceneObject& oa = *a.owner_;
    const SceneObject& ob = *b.owner_;
    if (&oa == &ob) {
        for (const auto& c : oa.components_) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    // The chains from each object up to its root; deeper than the buffers, by sibling places.
    constexpr int kDepth = 64;
    const Transform* ca[kDepth];
    const Transform* cb[kDepth];
    int na = 0, nb = 0;
    const Transform* t = oa.transform_;
    for (; t && na < kDepth; t = t->parent_) ca[na++] = t;
    if (t) return ScenePlace(oa) < ScenePlace(ob);
    for (t = ob.transform_; t && nb < kDepth; t = t->parent_) cb[nb++] = t;
    if (t) return ScenePlace(oa) < ScenePlace(ob);
    int i = na - 1, j = nb - 1;
    if (ca[i] != cb[j]) {
        // Different roots: the one listed first.
        for (const Transform* r : roots_) {
            if (r == ca[i]) return true;
            if (r == cb[j]) return false;
        }
        return false;
    }
    while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
        --i;
        --j;
    }
    if (i == 0) return true;   // a's object is an ancestor of b's: it comes first
    if (j == 0) return false;  // and the other way round
    for (const Transform* s : ca[i]->children_) {
        if (s == ca[i - 1]) return true;
        if (s == cb[j - 1]) return false;
    }
    return false;
}

void World::RunStarts() {
    // Components that become live during a Start get their Start in this same step.
    while (!pendingStart_.empty()) {
        pendingStartSwap_.clear();
        pendingStartSwap_.swap(pendingStart_);
        for (auto& r : pendingStartSwap_) {
            Component* c = r.Get();
            if (!c || c->started_ || !c->live_ || c->destroying_) continue;
            c->started_ = true;
            CallSafely("Start", *c, &Component::Start);
        }
    }
    pendingStartSwap_.clear();
}

void World::Tick() {
    // What game code does in a tick is no input of the player's: a replay's tick does it again.
    InputRecord::Quiet quiet;
    inTick_ = true;
    Time::unscaledDeltaTime = Time::kTickSeconds;
    Time::deltaTime = Time::kTickSeconds * Time::timeScale;
    ++Time::frameCount;
    Time::scaledTicks += Time::timeScale;
    Time::time = Time::scaledTicks / kTicksPerSecond;
    Time::unscaledTime = static_cast<double>(Time::frameCount) / kTicksPerSecond;

    RunStarts();
    triggers_.Step();

    RunPass<&Component::Update>(updateOrder_, "Update");
    scheduler_.RunDueInvokes(Time::time);
    scheduler_.RunRoutines();
    RunPass<&Component::LateUpdate>(lateOrder_, "LateUpdate");
    Gui::BeginPass();
    RunPass<&Component::OnGUI>(guiOrder_, "OnGUI");
    Gui::EndPass();
    ProcessDestroys();
    scheduler_.Compact();
    inTick_ = false;
    Input::EndTick();
    if (afterTick_) {
        auto fn = std::move(afterTick_);
        afterTick_ = nullptr;
        fn();
    }
}

void World::BeforeRender() {
    if (inTick_) return;
    DispatchScope scope(*this);
    InputRecord::Quiet quiet;
    RunPass<&Component::OnWillRenderObject>(renderOrder_, "OnWillRenderObject");
}

void World::ProcessDestroys() {
    processingDestroys_ = true;
    // Index loop: an OnDisable or OnDestroy may ask for more.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].Get();
        if (!target) continue;
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            if (!o->destroying_) DestroyNow(*o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (!c->destroying_ && !c->owner_->destroying_) DestroyComponentNow(*c);
        }
    }
    destroyQueue_.clear();
    processingDestroys_ = false;
}

void World::FlushDestroys() {
    if (!inTick_ && !processingDestroys_ && !destroyQueue_.empty()) ProcessDestroys();
}

void World::DestroyComponentNow(Component& c) {
    DispatchScope scope(*this);
    c.destroying_ = true;
    if (c.live_) MakeDead(c);
    scheduler_.StopAll(c);
    if (auto* col = dynamic_cast<Collider*>(&c)) triggers_.Forget(*col);
    if (c.awoken_) CallSafely("OnDestroy", c, &Component::OnDestroy);
    ForgetComponent(c);
    SceneObject& o = *c.owner_;
    auto it =
        std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    o.RefreshComponentMask();
    StructureChanged();
}

void World::DestroyNow(SceneObject& root) {
    DispatchScope scope(*this);
    // Mark the whole subtree first, so callbacks see it as going and cannot revive it.
    std::vector<Ref<SceneObject>> subtree;
    ForEachDepthFirst(root.transform(), [&](SceneObject& o) {
        o.destroying_ = true;
        subtree.emplace_back(&o);
    });
    for (auto& r : subtree) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.live_) MakeDead(c);
            scheduler_.StopAll(c);
            // Exits still in the buffer are delivered now, while this side exists.
            if (auto* col = dynamic_cast<Collider*>(&c)) triggers_.Forget(*col);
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
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        if (SceneObject* o = it->Get()) FreeObject(*o);
    StructureChanged();
}

void World::ForgetComponent(Component& c) {
    if (!indexes_.empty()) IndexRemove(c);
    if (!livenessChanged_.empty()) std::erase(livenessChanged_, &c);
    if (!c.listed_) return;
    if (!walkingOrder_) {
        Unlist(c);
        return;
    }
    // A list is being walked: the freed component leaves a hole, and the lists are made anew
    // before the next pass.
    for (auto* list : {&updateOrder_, &lateOrder_, &guiOrder_, &renderOrder_})
        std::replace(list->begin(), list->end(), &c, static_cast<Component*>(nullptr));
    c.listed_ = false;
    listHoles_ = true;
}

void World::FreeObject(SceneObject& o) {
    Transform* t = o.transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    } else {
        RemoveRoot(t);
    }
    // Children still here (a refused batch freeing a parent it made before an old child) become roots
    // rather than objects nobody can reach.
    if (!t->children_.empty()) OrderChanged();
    for (Transform* c : t->children_) {
        c->parent_ = nullptr;
        AddRoot(c);
    }
    t->children_.clear();
    for (auto& c : o.components_) ForgetComponent(*c);
    // Only objects of the open batch are listed there (a scene change frees the old scene while
    // the new one's batch is open: every object of it is looked for otherwise).
    if (o.pendingBatch_) {
        auto ib = std::find(batchCreated_.begin(), batchCreated_.end(), &o);
        if (ib != batchCreated_.end()) batchCreated_.erase(ib);
    }
    size_t idx = o.worldIndex_;
    if (idx < objects_.size() && objects_[idx].get() == &o) {
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
        objects_.pop_back();
    }
    StructureChanged();
}

}  // namespace cab
