// Lifecycle and tick order of the World, driven tick by tick with recording components.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/CallLog.h"
#include "platform/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/scene/Scheduler.h"

namespace cab {
namespace {

// Records every lifecycle call as "<object>.<call>"; `hook` lets a test act inside a call.
class LifeProbe : public Component {
public:
    // One static hook serves all probes, derived ones included. Tests give it lambdas that capture
    // their locals by reference, so it must not be called after those locals are gone.
    static inline std::function<void(LifeProbe&, std::string_view)> hook;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    CAB_COMPONENT(LifeProbe, Component) {}

protected:
    // Logs before it runs the hook, so whatever the hook sets off appears after the call that
    // caused it. The hook gets the call name without the object's name.
    void Note(std::string_view call) {
        CallLog::Add(gameObject().name + "." + std::string(call));
        if (hook) hook(*this, call);
    }
};

// The same, with the per-tick calls.
class TickProbe : public LifeProbe {
public:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    // Writes to the log directly, so the hook does not see this call.
    void Mark() { CallLog::Add(gameObject().name + ".invoke"); }
    Routine MarkNextFrame() {
        co_await NextFrame();
        CallLog::Add(gameObject().name + ".routine");
    }
    // Binding the method by name is what lets a test schedule it with Invoke("Mark", ...).
    CAB_COMPONENT(TickProbe, LifeProbe) { t.Method("Mark", &TickProbe::Mark); }
};

// A second kind, to tell two components of one object apart.
class OtherProbe : public LifeProbe {
public:
    // The prefix keeps the two kinds apart both in the log, as in "A.Other.Awake", and in hooks:
    // one that waits for "Awake" does not react to "Other.Awake".
    void Awake() override { Note("Other.Awake"); }
    void OnEnable() override { Note("Other.OnEnable"); }
    void Start() override { Note("Other.Start"); }
    void Update() override { Note("Other.Update"); }
    void OnDisable() override { Note("Other.OnDisable"); }
    void OnDestroy() override { Note("Other.OnDestroy"); }
    CAB_COMPONENT(OtherProbe, LifeProbe) {}
};

// Only changes how it looks: called before pictures, never by the tick.
class LookProbe : public LifeProbe {
public:
    void OnWillRenderObject() override { Note("OnWillRenderObject"); }
    CAB_COMPONENT(LookProbe, LifeProbe) {}
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("tray dropped"); }
    CAB_COMPONENT(Thrower, Component) {}
};

class WorldLifecycleTest : public ::testing::Test {
protected:
    WorldLifecycleTest() { CallLog::Clear(); }
    // A destructor's body runs before the members are destroyed, so the hook is cleared before the
    // world goes. Otherwise callbacks made while the world is torn down could reach a lambda whose
    // captured locals no longer exist.
    ~WorldLifecycleTest() override { LifeProbe::hook = nullptr; }

    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr);
    }

    World world;
};

// Outside a batch, Awake and OnEnable run inside AddComponent, as the log shows before any tick.
// Start waits for the next tick and comes right before the first Update.
TEST_F(WorldLifecycleTest, AwakeAndOnEnableAtCreationStartOnceBeforeTheFirstUpdate) {
    SceneObject* a = Make("A");
    a->AddComponent<TickProbe>();
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Awake", "A.OnEnable"}));
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Update", "A.LateUpdate"}));

    // Toggling before the first tick still gives one Start.
    SceneObject* b = Make("B");
    auto* pb = b->AddComponent<TickProbe>();
    pb->SetEnabled(false);
    pb->SetEnabled(true);
    world.Tick(2);
    EXPECT_EQ(CallLog::Count("B.Start"), 1);
    EXPECT_EQ(CallLog::Count("B.Update"), 2);
}

// Two cases: C is made under an inactive parent, while L is inactive itself. Neither may log
// anything until its object first becomes active in the hierarchy.
TEST_F(WorldLifecycleTest, AwakeOfAnInactiveObjectWaitsForItsFirstActivation) {
    SceneObject* parent = Make("P");
    parent->SetActive(false);
    Make("C", parent)->AddComponent<TickProbe>();
    SceneObject* lone = Make("L");
    lone->SetActive(false);
    lone->AddComponent<LifeProbe>();
    world.Tick(3);
    EXPECT_TRUE(CallLog::Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"C.OnDisable", "C.OnEnable"})) << "Awake runs once";
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"C.Start", "C.Update", "C.LateUpdate"}));

    // A disabled component wakes with its object but is not enabled until asked.
    lone->GetComponent<LifeProbe>()->SetEnabled(false);
    lone->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"L.Awake"}));
    world.Tick();
    // C is awake and goes on logging in these ticks, so its entries are filtered out to leave
    // those of L.
    EXPECT_TRUE(CallLog::TakeWithout({"C."}).empty()) << "no Start while disabled";
    lone->GetComponent<LifeProbe>()->SetEnabled(true);
    world.Tick();
    EXPECT_EQ(CallLog::TakeWithout({"C."}), (Lines{"L.OnEnable", "L.Start"}));
}

TEST_F(WorldLifecycleTest, EnableAndDisableFollowEveryChangeOfTheComponentOrAnyAncestor) {
    SceneObject* r = Make("R");
    SceneObject* m = Make("M", r);
    SceneObject* g = Make("G", m);
    SceneObject* off = Make("Off", r);
    off->SetActive(false);
    // Off is already inactive when it gets its probe, so that probe has not woken and stays silent
    // when R is switched on and off.
    for (SceneObject* o : {r, m, g, off}) o->AddComponent<LifeProbe>();
    CallLog::Clear();

    r->SetActive(false);
    EXPECT_EQ(CallLog::Take(), (Lines{"R.OnDisable", "M.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(g->activeInHierarchy());
    EXPECT_TRUE(g->activeSelf());
    r->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"R.OnEnable", "M.OnEnable", "G.OnEnable"})) << "Off stays asleep";

    m->SetActive(false);
    r->SetActive(false);
    // M's own flag is true again, but R is still off, so nothing is called yet. The log holds one
    // OnDisable for each object, and R's return then enables all three.
    m->SetActive(true);  // still under an inactive root
    EXPECT_EQ(CallLog::Take(), (Lines{"M.OnDisable", "G.OnDisable", "R.OnDisable"}));
    r->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"R.OnEnable", "M.OnEnable", "G.OnEnable"}));

    auto* pg = g->GetComponent<LifeProbe>();
    pg->SetEnabled(false);
    // Repeating the same value changes nothing: the log below holds a single OnDisable.
    pg->SetEnabled(false);
    EXPECT_FALSE(pg->isActiveAndEnabled());
    pg->SetEnabled(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"G.OnDisable", "G.OnEnable"}));
    r->SetActive(false);
    CallLog::Clear();
    pg->SetEnabled(false);
    pg->SetEnabled(true);
    EXPECT_TRUE(CallLog::Take().empty()) << "no callbacks while the object is inactive";

    // Moving under an inactive parent is a deactivation too.
    SceneObject* s = Make("S");
    s->AddComponent<LifeProbe>();
    CallLog::Clear();
    s->transform().SetParent(&r->transform());
    s->transform().SetParent(nullptr);
    EXPECT_EQ(CallLog::Take(), (Lines{"S.OnDisable", "S.OnEnable"}));
}

TEST_F(WorldLifecycleTest, ComponentCreatedMidTickStartsNextTickBeforeItsFirstUpdate) {
    SceneObject* spawner = Make("Sp");
    spawner->AddComponent<TickProbe>();
    // The hook acts only for Sp and only in tick 2, so each new object is made once: N during the
    // updates, Late during the late updates.
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        if (self.gameObject().name == "Sp" && call == "Update" && Time::frameCount == 2)
            Make("N")->AddComponent<TickProbe>();
        if (self.gameObject().name == "Sp" && call == "LateUpdate" && Time::frameCount == 2)
            Make("Late")->AddComponent<TickProbe>();
    };
    CallLog::Clear();
    world.Tick(3);
    EXPECT_EQ(CallLog::Take(), (Lines{"Sp.Start", "Sp.Update", "Sp.LateUpdate",  // tick 1
                                      "Sp.Update", "N.Awake", "N.OnEnable", "Sp.LateUpdate", "Late.Awake",
                                      "Late.OnEnable",  // tick 2: no Start, Update or LateUpdate for them
                                      "N.Start", "Late.Start", "Sp.Update", "N.Update", "Late.Update",
                                      "Sp.LateUpdate", "N.LateUpdate", "Late.LateUpdate"}));
}

// Leaves open in which tick Y starts, and checks only that it starts once and before its first
// Update.
TEST_F(WorldLifecycleTest, ComponentCreatedInAStartStartsBeforeItsFirstUpdate) {
    Make("X")->AddComponent<TickProbe>();
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        if (self.gameObject().name == "X" && call == "Start") Make("Y")->AddComponent<TickProbe>();
    };
    world.Tick(2);
    EXPECT_EQ(CallLog::Count("Y.Start"), 1);
    const Lines& all = CallLog::All();
    // Gives the index of the first such entry, or the size of the log when there is none, so a
    // missing Y.Start cannot pass as the earlier one.
    auto at = [&](const char* s) { return std::find(all.begin(), all.end(), s) - all.begin(); };
    EXPECT_LT(at("Y.Start"), at("Y.Update"));
}

// Scene order is depth first, which gives UnderOld, A, C, B, D, although B was made before C and
// UnderOld last. Within one object the components keep the order in which they were added.
TEST_F(WorldLifecycleTest, BatchRunsEveryAwakeAndOnEnableInSceneOrderBeforeAnyStart) {
    SceneObject* old = Make("Old");
    world.BeginBatch();
    SceneObject* a = Make("A");
    a->AddComponent<TickProbe>();
    a->AddComponent<OtherProbe>();
    Make("B")->AddComponent<LifeProbe>();
    SceneObject* off = Make("Off");
    off->SetActive(false);
    off->AddComponent<LifeProbe>();
    Make("C", a)->AddComponent<LifeProbe>();  // made after B, but comes before it in the scene
    world.BeginBatch();                       // nested: the outer EndBatch runs the calls
    Make("D")->AddComponent<LifeProbe>();
    Make("UnderOld", old)->AddComponent<LifeProbe>();  // a new object under an old one: first in the scene
    world.EndBatch();
    EXPECT_TRUE(CallLog::All().empty()) << "nothing runs while the batch is open";
    world.EndBatch();
    EXPECT_EQ(CallLog::Take(), (Lines{"UnderOld.Awake", "UnderOld.OnEnable", "A.Awake", "A.OnEnable",
                                      "A.Other.Awake", "A.Other.OnEnable", "C.Awake", "C.OnEnable", "B.Awake",
                                      "B.OnEnable", "D.Awake", "D.OnEnable"}));
    world.Tick();
    // Every Start comes before the first Update. Only A's two probes have per-tick calls, and
    // OtherProbe has no LateUpdate.
    EXPECT_EQ(CallLog::Take(), (Lines{"UnderOld.Start", "A.Start", "A.Other.Start", "C.Start", "B.Start",
                                      "D.Start", "A.Update", "A.Other.Update", "A.LateUpdate"}));
    // Off was inactive when the batch ended, so it was passed over; its first activation wakes it
    // in the ordinary way.
    off->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(WorldLifecycleTest, AwakeThatDestroysItsOwnObjectInABatchOrAtCreationIsSafe) {
    // The duplicate of a kept-alive singleton destroys itself in Awake, while the scene is built.
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        // The prefix matches Dup, DupChild and Dup2 alike, so a child that did wake would ask for
        // its own destruction too.
        if (call == "Awake" && self.gameObject().name.starts_with("Dup")) Destroy(&self.gameObject());
    };
    world.BeginBatch();
    SceneObject* dup = Make("Dup");
    // A Ref can still be asked after the object is destroyed, which the raw pointer does not
    // allow.
    Ref<SceneObject> gone(dup);
    dup->AddComponent<LifeProbe>();
    dup->AddComponent<OtherProbe>();
    Make("DupChild", dup)->AddComponent<LifeProbe>();
    Make("Next")->AddComponent<LifeProbe>();
    world.EndBatch();
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.Find("Dup"), nullptr);
    EXPECT_NE(world.Find("Next"), nullptr);
    EXPECT_EQ(CallLog::Count("Dup.Awake"), 1);
    EXPECT_EQ(CallLog::Count("Dup.OnDestroy"), 1);
    EXPECT_EQ(CallLog::Count("Next.Awake"), 1);

    SceneObject* dup2 = Make("Dup2");
    Ref<SceneObject> r2(dup2);
    // With no batch open, Awake runs inside AddComponent and asks for the destroy there. The
    // object is gone when the call returns, so the result is null and callers have to be ready for
    // that.
    EXPECT_EQ(dup2->AddComponent<LifeProbe>(), nullptr) << "nothing to hand back";
    EXPECT_FALSE(r2) << "destroyed as soon as the call that asked for it returned";
    world.Tick(2);
    // Two ticks make sure that no Start was left waiting for a destroyed component.
    EXPECT_EQ(CallLog::Count("Dup.Start") + CallLog::Count("Dup2.Start"), 0);
}

// Neither Awake nor OnDestroy may run for objects dropped with the batch, so the log stays empty
// even after a tick. The world began empty, hence no roots are left either.
TEST_F(WorldLifecycleTest, AbortedBatchRunsNothingAndLeavesNothing) {
    size_t before = world.ObjectCount();
    world.BeginBatch();
    SceneObject* a = Make("A");
    a->AddComponent<LifeProbe>();
    Ref<SceneObject> ra(a);
    Make("A1", a)->AddComponent<LifeProbe>();
    world.AbortBatch();
    EXPECT_FALSE(ra);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(world.roots().empty());
    world.Tick();
    EXPECT_TRUE(CallLog::Take().empty());
}

// The batch must track components and not just new objects, since here the object itself is older
// than the batch.
TEST_F(WorldLifecycleTest, ComponentAddedInABatchToAnExistingObjectStillWakes) {
    SceneObject* old = Make("Old");
    world.BeginBatch();
    old->AddComponent<TickProbe>();
    Make("New")->AddComponent<LifeProbe>();
    world.EndBatch();
    world.Tick();
    EXPECT_EQ(CallLog::Count("Old.Awake"), 1);
    EXPECT_EQ(CallLog::Count("Old.OnEnable"), 1);
    EXPECT_EQ(CallLog::Count("Old.Update"), 1);
}

TEST_F(WorldLifecycleTest, UpdateRunsInStableSceneOrder) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    SceneObject* a1 = Make("A1", a);
    SceneObject* b1 = Make("B1", b);
    SceneObject* a0 = Make("A0", a);
    a0->transform().SetSiblingIndex(0);
    for (SceneObject* o : {b1, a1, b, a0, a}) o->AddComponent<TickProbe>();  // added in a muddled order
    // The first tick gets the Start calls over with, so later ticks log only updates.
    world.Tick();
    CallLog::Clear();
    auto updates = [&] {
        world.Tick();
        // Entries are dropped when they contain one of these texts anywhere: "able" covers both
        // OnEnable and OnDisable, and "Late" covers LateUpdate.
        return CallLog::TakeWithout({"Late", "able"});
    };
    EXPECT_EQ(updates(), (Lines{"A.Update", "A0.Update", "A1.Update", "B.Update", "B1.Update"}));
    EXPECT_EQ(updates(), (Lines{"A.Update", "A0.Update", "A1.Update", "B.Update", "B1.Update"}));
    // The move puts B1 last among A's children, and the next line puts A1 first, which gives A,
    // A1, A0, B1 and then B.
    b1->transform().SetParent(&a->transform());
    a1->transform().SetSiblingIndex(0);
    EXPECT_EQ(updates(), (Lines{"A.Update", "A1.Update", "A0.Update", "B1.Update", "B.Update"}));
    a1->SetActive(false);
    a1->SetActive(true);
    EXPECT_EQ(updates(), (Lines{"A.Update", "A1.Update", "A0.Update", "B1.Update", "B.Update"}))
        << "re-activation keeps the place";
    b->transform().SetSiblingIndex(0);  // roots can be reordered too
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(updates(), (Lines{"B.Update", "A.Update", "A1.Update", "A0.Update", "B1.Update"}));
}

// Objects shown and hidden, components switched on and off, objects cloned and destroyed, in a
// seeded muddle: every tick's updates must come in scene order, for exactly the live components,
// however the per-tick lists were kept up since the last tick.
TEST_F(WorldLifecycleTest, UpdatesKeepSceneOrderThroughManyActivationsClonesAndDestroys) {
    std::vector<SceneObject*> objects;
    auto add = [&](const std::string& name, SceneObject* parent) {
        SceneObject* o = Make(name, parent);
        o->AddComponent<TickProbe>();
        objects.push_back(o);
        return o;
    };
    // Makes 3 roots with 4 children each and 3 grandchildren under each child: 3 * (1 + 4 + 12) =
    // 51 objects, all with a TickProbe. The children numbered 0 and 2 also get an OtherProbe.
    for (int r = 0; r < 3; ++r) {
        SceneObject* root = add("R" + std::to_string(r), nullptr);
        for (int c = 0; c < 4; ++c) {
            SceneObject* child = add(root->name + "." + std::to_string(c), root);
            if (c % 2 == 0) child->AddComponent<OtherProbe>();  // two on one object
            for (int g = 0; g < 3; ++g) add(child->name + "." + std::to_string(g), child);
        }
    }
    // What a walk of the scene finds: live components in depth-first order, components in order.
    auto expected = [&] {
        Lines out;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            SceneObject& o = t.gameObject();
            // Returning here skips the whole subtree, as nothing below an inactive object is
            // active in the hierarchy.
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                // The two probe classes are siblings, so a component matches one of these casts at
                // most; a Transform matches neither and adds no entry.
                if (dynamic_cast<OtherProbe*>(c.get()))
                    out.push_back(o.name + ".Other.Update");
                else if (dynamic_cast<TickProbe*>(c.get()))
                    out.push_back(o.name + ".Update");
            }
            for (Transform* child : t.children()) walk(*child);
        };
        for (Transform* r : world.roots()) walk(*r);
        return out;
    };
    world.Tick();
    CallLog::Clear();
    // The seed is fixed and this generator's sequence is set by the C++ standard, so a step that
    // fails fails again on the next run.
    std::mt19937 rng(7);
    int clones = 0;
    for (int step = 0; step < 300; ++step) {
        // One to four changes fall between two ticks, so the list also has to cope with several
        // changes at once.
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < changes; ++k) {
            SceneObject* o = objects[rng() % objects.size()];
            switch (rng() % 6) {
                // Two of the six cases toggle activity, so that is the most frequent change.
                case 0:
                case 1:
                    o->SetActive(!o->activeSelf());
                    break;
                case 2: {
                    // Never empty: every object in the vector has a TickProbe, clones included, so
                    // the modulo below does not divide by zero.
                    auto comps = o->GetComponents<LifeProbe>();
                    LifeProbe* c = comps[rng() % comps.size()];
                    c->SetEnabled(!c->IsEnabled());
                    break;
                }
                case 3:
                    // At most 40 clones are made, which keeps the scene from growing without
                    // limit. Roots are not cloned, and a copy goes under the same parent as its
                    // original.
                    if (clones < 40 && o->transform().parent()) {
                        SceneObject* copy = world.Instantiate(*o, o->transform().parent());
                        // A name of its own tells the copy from its original in the log. Only the
                        // top of a cloned branch joins the vector; the objects below it change
                        // only through their ancestors.
                        copy->name = "C" + std::to_string(clones++);
                        objects.push_back(copy);
                    }
                    break;
                case 4:
                    // Only an object without children is destroyed, so the vector cannot be left
                    // with a pointer to a destroyed descendant. The size check keeps at least 20
                    // objects to choose from.
                    if (objects.size() > 20 && o->transform().childCount() == 0) {
                        world.Destroy(o);
                        std::erase(objects, o);
                    }
                    break;
                case 5:
                    if (o->transform().parent()) o->transform().SetSiblingIndex(static_cast<int>(rng() % 3));
                    break;
            }
        }
        // Taken before the tick, when all changes of this step have already taken effect, since a
        // destroy outside a tick is carried out at once.
        const Lines want = expected();
        world.Tick();
        // With these texts filtered out only the Update entries remain. It is fatal, so the run
        // stops at the first step that differs.
        ASSERT_EQ(CallLog::TakeWithout({"Late", "able", "Start", "Awake", "Destroy"}), want)
            << "step " << step;
    }
}

TEST_F(WorldLifecycleTest, LateUpdateComesAfterAllUpdatesAndAfterDelayedCallsAndRoutines) {
    SceneObject* p = Make("P");
    SceneObject* q = Make("Q");
    auto* pp = p->AddComponent<TickProbe>();
    q->AddComponent<TickProbe>();
    // Lets both probes start first, so the log below holds one plain tick.
    world.Tick();
    // Even with a delay of 0 the call does not run here but in the next tick, after all updates;
    // the routine resumes after it.
    pp->Invoke("Mark", 0);
    pp->StartCoroutine(pp->MarkNextFrame());
    CallLog::Clear();
    world.Tick();
    EXPECT_EQ(CallLog::Take(),
              (Lines{"P.Update", "Q.Update", "P.invoke", "P.routine", "P.LateUpdate", "Q.LateUpdate"}));
}

TEST_F(WorldLifecycleTest, TheRenderPassCallsLiveStartedComponentsInSceneOrderAndNeverTheTick) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    SceneObject* off = Make("Off");
    a->AddComponent<LookProbe>();
    b->AddComponent<LookProbe>();
    // Stays disabled throughout, so it must not appear in the log of the pass.
    off->AddComponent<LookProbe>()->SetEnabled(false);
    world.BeforeRender();  // not started yet
    world.Tick(2);
    CallLog::Clear();
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        // A asks for B to be destroyed before B has had its turn. B must still get its call in
        // this pass and may go only afterwards.
        if (self.gameObject().name == "A" && call == "OnWillRenderObject") world.Destroy(b);
    };
    world.BeforeRender();
    EXPECT_EQ(CallLog::Take(),
              (Lines{"A.OnWillRenderObject", "B.OnWillRenderObject", "B.OnDisable", "B.OnDestroy"}))
        << "a destroy asked for in the pass waits for its end";
    world.Tick();
    EXPECT_EQ(CallLog::Take(), Lines{});
}

// In tick 2 Seat updates first and asks for Cart to be destroyed. Watcher comes later in scene
// order and still sees both children in Update and in LateUpdate; only then do Cart's OnDisable
// and OnDestroy run.
TEST_F(WorldLifecycleTest, DestroyTakesEffectAtTheEndOfTheTick) {
    SceneObject* cabin = Make("Cabin");
    SceneObject* seat = Make("Seat", cabin);
    SceneObject* cart = Make("Cart", cabin);
    SceneObject* watcher = Make("Watcher");
    seat->AddComponent<TickProbe>();
    auto* cartProbe = cart->AddComponent<TickProbe>();
    watcher->AddComponent<TickProbe>();
    Ref<SceneObject> cartRef(cart);
    Ref<TickProbe> cartProbeRef(cartProbe);
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        // Limits the hook to the one tick under test; later ticks must not ask for a cart that no
        // longer exists.
        if (Time::frameCount != 2) return;
        if (self.gameObject().name == "Seat" && call == "Update") Destroy(cart);
        if (self.gameObject().name == "Watcher" && (call == "Update" || call == "LateUpdate"))
            CallLog::Add("children=" + std::to_string(cabin->transform().childCount()) +
                         (cartRef ? " cart" : " none"));
    };
    world.Tick();
    CallLog::Clear();
    world.Tick();
    EXPECT_EQ(CallLog::TakeWithout({"Seat.", "Cart.Update", "Cart.LateUpdate", "Watcher."}),
              (Lines{"children=2 cart", "children=2 cart", "Cart.OnDisable", "Cart.OnDestroy"}));
    EXPECT_EQ(cabin->transform().childCount(), 1);
    EXPECT_FALSE(cartRef);
    EXPECT_EQ(cartRef.Get(), nullptr);
    EXPECT_TRUE(cartRef == nullptr);
    // The Ref to the component empties together with the one to its object.
    EXPECT_FALSE(cartProbeRef);
    world.Tick();
    EXPECT_EQ(CallLog::Count("Cart.Update"), 0);

    // A parent goes with its children: every OnDisable, then every OnDestroy.
    SceneObject* row = Make("Row");
    row->AddComponent<LifeProbe>();
    Make("Row1", row)->AddComponent<LifeProbe>();
    SceneObject* never = Make("Never", row);
    // Switched off before it gets its probe, so Awake has not run and OnDestroy must not run
    // either.
    never->SetActive(false);
    never->AddComponent<LifeProbe>();
    CallLog::Clear();
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        // Three ticks have run by now, so the next one is frame 4. This hook replaces the earlier
        // one, whose work is done.
        if (self.gameObject().name == "Watcher" && call == "Update" && Time::frameCount == 4) {
            Destroy(row);
            Destroy(row);  // twice is once
        }
    };
    world.Tick();
    // "Start" is filtered because Row and Row1, made after the last tick, also start in the tick
    // that destroys them.
    EXPECT_EQ(CallLog::TakeWithout({"Seat.", "Watcher.", "Start"}),
              (Lines{"Row.OnDisable", "Row1.OnDisable", "Row.OnDestroy", "Row1.OnDestroy"}))
        << "an object that never woke gets no OnDestroy";
    EXPECT_EQ(world.Find("Row"), nullptr);
}

TEST_F(WorldLifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* o = Make("O");
    auto* probe = o->AddComponent<TickProbe>();
    o->AddComponent<OtherProbe>();
    Ref<TickProbe> ref(probe);
    world.Tick();
    CallLog::Clear();
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        if (call == "Other.Update") Destroy(&self.gameObject().transform());  // refused: destroy the object
        // `ref` is tested first, so no destroy is asked for once the probe is gone.
        if (call == "Other.Update" && ref) Destroy(ref.Get());
    };
    LogCapture log;
    world.Tick();
    EXPECT_FALSE(ref);
    EXPECT_NE(o->GetComponent<OtherProbe>(), nullptr);
    EXPECT_EQ(o->GetComponent<TickProbe>(), nullptr);
    // The two left are the Transform, whose destroy was refused with one logged error, and the
    // OtherProbe.
    EXPECT_EQ(o->components().size(), 2u);
    // The destroyed probe still gets its LateUpdate in this tick; OnDisable and OnDestroy follow
    // at the end.
    EXPECT_EQ(CallLog::TakeWithout({"O.Update", "Other.Update"}),
              (Lines{"O.LateUpdate", "O.OnDisable", "O.OnDestroy"}));
    EXPECT_EQ(log.Find(LogLevel::Error, "Transform").size(), 1u);
}

// The request for the parent arrives while its child is being destroyed. The child must be
// finished first and not be destroyed again with the parent, so each callback appears once, in the
// same order inside and outside a tick.
TEST_F(WorldLifecycleTest, DestroyRequestedInsideOnDestroyIsCarriedOutOnce) {
    for (bool inTick : {false, true}) {
        SceneObject* parent = Make("Parent");
        SceneObject* child = Make("Child", parent);
        parent->AddComponent<LifeProbe>();
        child->AddComponent<LifeProbe>();
        CallLog::Clear();
        // The child, when it goes, takes its parent with it.
        LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
            if (self.gameObject().name == "Child" && call == "OnDestroy") Destroy(parent);
        };
        Ref<SceneObject> rp(parent);
        if (inTick) {
            SceneObject* trigger = Make("Trigger");
            trigger->AddComponent<TickProbe>();
            world.Tick();
            // A copy is needed: the new hook calls the old one, and the static it was held in is
            // overwritten on the next line.
            auto previous = LifeProbe::hook;
            LifeProbe::hook = [&, previous](LifeProbe& self, std::string_view call) {
                previous(self, call);
                if (self.gameObject().name == "Trigger" && call == "Update") Destroy(child);
            };
            world.Tick();
            Destroy(trigger);
        } else {
            Destroy(child);
        }
        // Cleared in each round, because the lambda refers to `parent` and `child`, which end with
        // this pass of the loop.
        LifeProbe::hook = nullptr;
        EXPECT_FALSE(rp) << (inTick ? "in a tick" : "outside a tick");
        EXPECT_EQ(CallLog::TakeWithout({"Trigger.", "Start"}),
                  (Lines{"Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"}))
            << (inTick ? "in a tick" : "outside a tick");
    }
}

// Being kept passes down from a root to what is below it, whether it was there before, was made
// later or was moved in.
TEST_F(WorldLifecycleTest, KeptObjectsSurviveUnloadingTheScene) {
    SceneObject* keep = Make("Keep");
    Make("KeepChild", keep)->AddComponent<LifeProbe>();
    world.DontDestroyOnLoad(keep);
    SceneObject* late = Make("Late", keep);  // a child made later is kept with its parent
    SceneObject* moved = Make("Moved");
    SceneObject* movedChild = Make("MovedChild", moved);
    moved->transform().SetParent(&keep->transform());
    SceneObject* scene = Make("Scene");
    scene->AddComponent<LifeProbe>();
    SceneObject* nested = Make("Nested", scene);
    nested->AddComponent<LifeProbe>();
    LogCapture log;
    // Refused with a warning, so Nested is destroyed along with Scene below.
    world.DontDestroyOnLoad(nested);  // only roots can be kept
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    CallLog::Clear();

    world.UnloadSceneObjects();
    EXPECT_EQ(CallLog::Take(),
              (Lines{"Scene.OnDisable", "Nested.OnDisable", "Scene.OnDestroy", "Nested.OnDestroy"}));
    EXPECT_EQ(world.Find("Scene"), nullptr);
    EXPECT_NE(world.Find("Keep/KeepChild"), nullptr);
    EXPECT_EQ(world.Find("Keep/Late"), late);
    EXPECT_EQ(world.Find("Keep/Moved"), moved);
    // The five are Keep, KeepChild, Late, Moved and MovedChild.
    EXPECT_EQ(world.ObjectCount(), 5u);
    EXPECT_TRUE(keep->IsPersistent());

    // What came in under a kept object stays kept when it is taken out again.
    movedChild->transform().SetParent(nullptr);
    world.UnloadSceneObjects();
    EXPECT_EQ(world.Find("MovedChild"), movedChild);
}

TEST_F(WorldLifecycleTest, RequestAfterTickRunsOnceTheTickIsOverAndTheLastRequestWins) {
    SceneObject* o = Make("O");
    o->AddComponent<TickProbe>();
    SceneObject* doomed = Make("Doomed");
    doomed->AddComponent<LifeProbe>();
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        if (self.gameObject().name == "O" && call == "Update" && Time::frameCount == 1) {
            world.RequestAfterTick([] { CallLog::Add("first request"); });
            // Replaces the request just above it, so "first request" must not appear in the log.
            world.RequestAfterTick([&] {
                // Records whether the world still counts itself as in a tick; the log expects that
                // it does not.
                CallLog::Add(world.InTick() ? "after, in tick" : "after");
                world.UnloadSceneObjects();
            });
            Destroy(doomed);
        }
    };
    CallLog::Clear();
    world.Tick();
    // The destroy of Doomed, asked for after the requests, is still carried out before the request
    // runs. The unload then removes O at once, so `o` must not be used after this.
    EXPECT_EQ(CallLog::Take(),
              (Lines{"O.Start", "Doomed.Start", "O.Update", "O.LateUpdate", "Doomed.OnDisable",
                     "Doomed.OnDestroy", "after", "O.OnDisable", "O.OnDestroy"}));
    // With no tick running there is nothing to wait for, so the call runs before RequestAfterTick
    // returns.
    world.RequestAfterTick([] { CallLog::Add("at once"); });
    EXPECT_EQ(CallLog::Take(), (Lines{"at once"}));
}

TEST_F(WorldLifecycleTest, FailingUpdateIsReportedAndTheTickGoesOn) {
    SceneObject* bad = Make("Bad");
    bad->AddComponent<Thrower>();
    Make("Good")->AddComponent<TickProbe>();
    LogCapture log;
    world.Tick(2);
    // One report for each of the two ticks: a component that throws stays in the update list. The
    // report has to name the call, the class, the object and the error text.
    EXPECT_EQ(log.Find(LogLevel::Error, "Update", "Thrower", "Bad", "tray dropped").size(), 2u);
    EXPECT_EQ(CallLog::Count("Good.Update"), 2);
    // The exception must not leave the world marked as ticking, as destroys and requests depend on
    // that state.
    EXPECT_FALSE(world.InTick());
}

TEST_F(WorldLifecycleTest, DeactivatingItselfInAwakeOrOnEnableStopsTheRestOfTheObject) {
    LifeProbe::hook = [&](LifeProbe& self, std::string_view call) {
        // Runs inside OnEnable, so OnDisable follows at once, while the component is still being
        // added.
        if (call == "OnEnable" && self.gameObject().name == "Shy") self.gameObject().SetActive(false);
    };
    SceneObject* shy = Make("Shy");
    shy->AddComponent<TickProbe>();
    EXPECT_EQ(CallLog::Take(), (Lines{"Shy.Awake", "Shy.OnEnable", "Shy.OnDisable"}));
    // The object is inactive before its first tick, so there must be neither a Start nor an
    // Update.
    world.Tick();
    EXPECT_TRUE(CallLog::Take().empty());
}

}  // namespace
}  // namespace cab
