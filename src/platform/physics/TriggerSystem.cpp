#include "platform/physics/TriggerSystem.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace cab {

namespace {
bool HasBody(const Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        auto* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

TriggerSystem::TriggerSystem() {
    // The overlap lists are swapped every tick, so both need the room from the start; otherwise
    // each reaches the working size on its own, at some later tick.
    current_.reserve(64);
    previous_.reserve(64);
    events_.reserve(128);
}

void TriggerSystem::Register(Collider& c) {
    if (c.systemIndex_ >= 0) return;
    c.systemIndex_ = static_cast<int>(colliders_.size());
    if (c.joinOrder_ == 0) c.joinOrder_ = nextJoin_++;
    colliders_.push_back(&c);
    bodiesDirty_ = true;
}

void TriggerSystem::Unregister(Collider& c) {
    if (c.systemIndex_ < 0) return;
    int idx = c.systemIndex_;
    colliders_[idx] = colliders_.back();
    colliders_[idx]->systemIndex_ = idx;
    colliders_.pop_back();
    c.systemIndex_ = -1;
    bodiesDirty_ = true;
    // End its overlaps now: the other side hears of it in the next delivery, or at once when this
    // collider (alone or with its object) is being destroyed, since it will not exist by then.
    bool dying = c.IsBeingDestroyed() || c.gameObject().IsBeingDestroyed();
    for (size_t i = 0; i < current_.size();) {
        Pair& p = current_[i];
        if (p.a.Id() == c.GetId() || p.b.Id() == c.GetId()) {
            Event e{EventKind::Exit, p.a, p.b};
            if (dying)
                Deliver(e);
            else
                events_.push_back(e);
            current_.erase(current_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void TriggerSystem::Forget(const Collider& c) {
    // Delivered events are emptied rather than erased: a delivery loop may be walking the buffer.
    for (size_t k = 0; k < events_.size(); ++k) {
        Event& e = events_[k];
        if (e.a.Id() != c.GetId() && e.b.Id() != c.GetId()) continue;
        Event now = e;
        e.a.Reset();
        e.b.Reset();
        Deliver(now);
    }
}

void TriggerSystem::RefreshBodies() {
    dynamic_.clear();
    for (Collider* c : colliders_) {
        c->dynamic_ = HasBody(*c);
        if (c->dynamic_) dynamic_.push_back(c);
    }
    bodiesDirty_ = false;
}

void TriggerSystem::TestPair(Collider& d, Collider& o) {
    if (!d.isTrigger && !o.isTrigger) return;
    if (&o.gameObject() == &d.gameObject()) return;
    if (!d.cached_.Intersects(o.cached_) || !d.Overlaps(o)) return;
    Collider& first = d.joinOrder_ < o.joinOrder_ ? d : o;
    Collider& second = &first == &d ? o : d;
    current_.push_back(Pair{Ref<Collider>(&first), Ref<Collider>(&second),
                            (uint64_t(first.joinOrder_) << 32) | second.joinOrder_});
}

void TriggerSystem::Step() {
    if (bodiesDirty_) RefreshBodies();
    previous_.swap(current_);
    current_.clear();
    // Moving bodies against everything else, each other collider's bounds found and tested in one
    // pass over it; seats never test against seats, and a solid collider only against a trigger.
    {
        Transform::ReadOnlyPass pass;  // no game code runs in here
        bool anyTriggerBody = false;
        for (Collider* d : dynamic_) {
            d->RefreshBounds();
            anyTriggerBody |= d->isTrigger;
        }
        if (!dynamic_.empty()) {
            for (Collider* o : colliders_) {
                if (o->dynamic_ || (!o->isTrigger && !anyTriggerBody)) continue;
                o->RefreshBounds();
                for (Collider* d : dynamic_) TestPair(*d, *o);
            }
        }
        for (size_t i = 0; i < dynamic_.size(); ++i)
            for (size_t j = i + 1; j < dynamic_.size(); ++j) TestPair(*dynamic_[i], *dynamic_[j]);
    }
    std::sort(current_.begin(), current_.end());

    // Merge the sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j >= previous_.size() || (i < current_.size() && current_[i].Key() < previous_[j].Key())) {
            events_.push_back({EventKind::Enter, current_[i].a, current_[i].b});
            events_.push_back({EventKind::Stay, current_[i].a, current_[i].b});
            ++i;
        } else if (i >= current_.size() || previous_[j].Key() < current_[i].Key()) {
            events_.push_back({EventKind::Exit, previous_[j].a, previous_[j].b});
            ++j;
        } else {
            events_.push_back({EventKind::Stay, current_[i].a, current_[i].b});
            ++i;
            ++j;
        }
    }
    // Callbacks may enable, disable or destroy colliders; those only change the lists above.
    for (size_t k = 0; k < events_.size(); ++k) Deliver(events_[k]);
    events_.clear();
}

void TriggerSystem::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    auto send = [&](Collider& self, Collider& other) {
        SceneObject& o = self.gameObject();
        if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
        auto& comps = o.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!(c->GetClass().lifecycleFlags & kHasTriggers)) continue;
            try {
                switch (e.kind) {
                    case EventKind::Enter:
                        c->OnTriggerEnter(other);
                        break;
                    case EventKind::Stay:
                        c->OnTriggerStay(other);
                        break;
                    case EventKind::Exit:
                        c->OnTriggerExit(other);
                        break;
                }
            } catch (const std::exception& ex) {
                static const char* const kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
                Debug::LogError(std::string(kNames[static_cast<int>(e.kind)]) + " of " + c->GetClass().name +
                                " on " + o.Path() + " failed: " + ex.what());
            }
            if (!e.a.Get() || !e.b.Get()) return;
        }
    };
    send(*a, *b);
    if ((a = e.a.Get()) && (b = e.b.Get())) send(*b, *a);
}

}  // namespace cab
