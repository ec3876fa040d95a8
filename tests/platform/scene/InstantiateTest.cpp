// Instantiate: deep clones whose references into themselves point at the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CallLog.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/scene/BoundEvent.h"

namespace cab {
namespace {

// A plain record nested in a component field, so the clone has to follow references inside records
// as well as direct ones.
struct OrderLine {
    Ref<SceneObject> tray;
    int count = 0;
    CAB_RECORD(OrderLine) {
        t.Field("tray", &OrderLine::tray);
        t.Field("count", &OrderLine::count);
    }
};

// Carries one field for each kind of reference a clone must handle: into the template, out of it,
// to itself, to a component, in a list, in a nested record and in a bound event. Its callbacks
// write to CallLog, so tests can check when a clone wakes and with which values.
class Steward : public Component {
public:
    int number = 0;
    std::string label;
    Ref<SceneObject> inside;   // a child of the template
    Ref<SceneObject> outside;  // something else in the scene
    Ref<SceneObject> self;
    Ref<Component> sibling;  // a component inside the template
    std::vector<Ref<SceneObject>> list;
    OrderLine line;
    BoundEvent onServed;

    // Logging the fields here shows whether they were copied before Awake ran; a clone woken too
    // early would log number=0 inside=none.
    void Awake() override { Note("Awake number=" + std::to_string(number) + " inside=" + Name(inside)); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Served() { Note("Served"); }
    void Point(SceneObject* at) { Note("Point " + Name(Ref<SceneObject>(at))); }

    static std::string Name(const Ref<SceneObject>& r) { return r ? r->Path() : "none"; }

    CAB_COMPONENT(Steward, Component) {
        t.Field("number", &Steward::number);
        t.Field("label", &Steward::label);
        t.Field("inside", &Steward::inside);
        t.Field("outside", &Steward::outside);
        t.Field("self", &Steward::self);
        t.Field("sibling", &Steward::sibling);
        t.Field("list", &Steward::list);
        t.Field("line", &Steward::line);
        t.Field("onServed", &Steward::onServed);
        t.Method("Served", &Steward::Served);
        t.Method("Point", &Steward::Point);
    }

private:
    // A line reads path, event, then @frame, such as "Trolley Start@1". The path is taken when the
    // event happens, so renaming an object later doesn't change earlier lines.
    void Note(const std::string& what) {
        CallLog::Add(gameObject().Path() + " " + what + "@" + std::to_string(Time::frameCount));
    }
};

// Has no data of its own; it gives Steward::sibling a component to refer to on the child object.
class DrawerTag : public Component {
public:
    CAB_COMPONENT(DrawerTag, Component) {}
};

// Clones from inside Update, so the new object is built in the middle of a tick. The original is a
// plain pointer outside the reflected fields and has to be set before frame 3.
class CloneSpawner : public Component {
public:
    const SceneObject* original = nullptr;
    void Update() override {
        // The equality test makes it spawn once. The name changes only after Instantiate returns,
        // so Awake still logs the cloned name while Start logs "Spawned".
        if (Time::frameCount == 3) Instantiate(*original)->name = "Spawned";
    }
    CAB_COMPONENT(CloneSpawner, Component) {}
};

class InstantiateTest : public ::testing::Test {
protected:
    // Builds Galley/Trolley/Drawer plus a separate root, Window. The Steward on Trolley refers
    // both into that subtree and out to Window, so each test can tell remapped references from
    // kept ones. The log is shared between tests, so it is emptied first, and again at the end to
    // drop whatever the building logged.
    InstantiateTest() {
        CallLog::Clear();
        galley = world.CreateObject("Galley");
        templ = world.CreateObject("Trolley", &galley->transform());
        child = world.CreateObject("Drawer", &templ->transform());
        outsider = world.CreateObject("Window");
        templ->tag = "Cart";
        templ->transform().localPosition = {1, 2, 3};
        child->transform().localPosition = {0, 0.5f, 0};
        marker = child->AddComponent<DrawerTag>();
        root = templ->AddComponent<Steward>();
        root->number = 7;
        root->label = "blue";
        root->inside = child;
        root->outside = outsider;
        root->self = templ;
        root->sibling = marker;
        // Mixes inner, outer, self and null entries: remapping must work per element and keep both
        // the order and the empty slot.
        root->list = {child, outsider, templ, nullptr};
        root->line.tray = child;
        root->line.count = 3;
        root->onServed.Add(*root, "Served");                    // inside
        root->onServed.Add(*outsider, "SetActive", true);       // outside
        // Object arguments are stored as plain ids, not as Ref fields, so the clone must remap
        // them separately.
        root->onServed.Add(*root, "Point", child->GetId());     // argument inside
        root->onServed.Add(*root, "Point", outsider->GetId());  // argument outside
        CallLog::Clear();
    }

    World world;
    // Plain pointers into the world above; a test that may destroy an object holds it in a Ref
    // instead.
    SceneObject *galley, *templ, *child, *outsider;
    Steward* root;
    DrawerTag* marker;
};

TEST_F(InstantiateTest, CloneIsDeepAndItsInnerReferencesPointAtTheCopy) {
    SceneObject* clone = world.Instantiate(*templ, &galley->transform());
    ASSERT_NE(clone, templ);
    EXPECT_EQ(clone->name, "Trolley");
    EXPECT_EQ(clone->tag, "Cart");
    EXPECT_EQ(clone->transform().parent(), &galley->transform());
    // The template is sibling 0 under Galley, so the clone is appended as 1.
    EXPECT_EQ(clone->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(clone->transform().localPosition, Vector3(1, 2, 3));
    ASSERT_EQ(clone->transform().childCount(), 1);
    SceneObject* cloneChild = &clone->transform().GetChild(0)->gameObject();
    EXPECT_NE(cloneChild, child);
    EXPECT_EQ(cloneChild->transform().localPosition, Vector3(0, 0.5f, 0));
    DrawerTag* cloneMarker = cloneChild->GetComponent<DrawerTag>();
    ASSERT_NE(cloneMarker, nullptr);

    auto* c = clone->GetComponent<Steward>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->number, 7);
    EXPECT_EQ(c->label, "blue");
    EXPECT_EQ(c->inside.Get(), cloneChild);
    EXPECT_EQ(c->outside.Get(), outsider);
    EXPECT_EQ(c->self.Get(), clone);
    EXPECT_EQ(c->sibling.Get(), cloneMarker);
    ASSERT_EQ(c->list.size(), 4u);
    EXPECT_EQ(c->list[0].Get(), cloneChild);
    EXPECT_EQ(c->list[1].Get(), outsider);
    EXPECT_EQ(c->list[2].Get(), clone);
    EXPECT_FALSE(c->list[3]);
    EXPECT_EQ(c->line.tray.Get(), cloneChild);
    EXPECT_EQ(c->line.count, 3);

    // The template is untouched.
    EXPECT_EQ(root->inside.Get(), child);
    EXPECT_EQ(root->self.Get(), templ);
    EXPECT_EQ(root->sibling.Get(), marker);

    // Bound listeners follow the same rule, arguments included.
    ASSERT_EQ(c->onServed.listeners.size(), 4u);
    // The target is the Steward component itself, so it must become the clone's Steward and not
    // just its object.
    EXPECT_EQ(c->onServed.listeners[0].target.Get(), c);
    EXPECT_EQ(c->onServed.listeners[1].target.Get(), outsider);
    EXPECT_EQ(std::get<ObjectId>(c->onServed.listeners[2].arg), cloneChild->GetId());
    EXPECT_EQ(std::get<ObjectId>(c->onServed.listeners[3].arg), outsider->GetId());
    CallLog::Clear();
    c->onServed.Invoke();
    // Four listeners give three lines, because SetActive on Window logs nothing. The #1 in the
    // paths tells the clone from the template of the same name beside it.
    EXPECT_EQ(CallLog::Take(),
              (Lines{"Galley/Trolley#1 Served@0", "Galley/Trolley#1 Point Galley/Trolley#1/Drawer@0",
                     "Galley/Trolley#1 Point Window@0"}));
}

TEST_F(InstantiateTest, CloneWakesOnceCompleteAndStartsInTheNextTick) {
    // A second Steward inside the template, whose Awake must see its copied fields.
    auto* inner = child->AddComponent<Steward>();
    inner->number = 5;
    inner->inside = templ;  // up, to the template root
    CallLog::Clear();

    SceneObject* clone = world.Instantiate(*templ);  // a root
    EXPECT_EQ(clone->transform().parent(), nullptr);
    // The root wakes and is enabled before its child. Each Awake already sees remapped references,
    // even the one pointing up from Drawer to the root, so every object must exist before the
    // first callback runs.
    EXPECT_EQ(CallLog::Take(),
              (Lines{"Trolley Awake number=7 inside=Trolley/Drawer@0", "Trolley OnEnable@0",
                     "Trolley/Drawer Awake number=5 inside=Trolley@0", "Trolley/Drawer OnEnable@0"}));
    world.Tick();
    // The clone is a scene root and logs as "Trolley", while the template logs as
    // "Galley/Trolley", so the lines counted here belong to the clone.
    EXPECT_EQ(CallLog::Count("Trolley Start@1"), 1);
    EXPECT_EQ(CallLog::Count("Trolley/Drawer Start@1"), 1);

    // During a tick too: built and woken now, started in the next tick.
    world.CreateObject("Spawner")->AddComponent<CloneSpawner>()->original = templ;
    CallLog::Clear();
    // One tick has already run, so these are frames 2, 3 and 4: the spawner acts in 3 and the
    // clone starts in 4.
    world.Tick(3);
    Lines l = CallLog::Take();
    // The earlier clone already holds the root name "Trolley", so this one is "Trolley#1" until
    // the spawner renames it.
    EXPECT_NE(std::find(l.begin(), l.end(), "Trolley#1 Awake number=7 inside=Trolley#1/Drawer@3"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "Spawned Start@4"), l.end());
    EXPECT_EQ(std::find(l.begin(), l.end(), "Spawned Start@3"), l.end());
}

TEST_F(InstantiateTest, InactivityAndDisabledComponentsAreCopied) {
    templ->SetActive(false);
    root->SetEnabled(false);
    CallLog::Clear();
    SceneObject* clone = world.Instantiate(*templ, &galley->transform());
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_FALSE(clone->activeInHierarchy());
    EXPECT_TRUE(CallLog::All().empty()) << "nothing wakes in an inactive clone";
    auto* c = clone->GetComponent<Steward>();
    EXPECT_FALSE(c->IsEnabled());
    clone->SetActive(true);
    // Awake runs once the object becomes active even though the component is disabled; OnEnable
    // waits until the component is enabled too.
    EXPECT_EQ(CallLog::Take(), (Lines{"Galley/Trolley#1 Awake number=7 inside=Galley/Trolley#1/Drawer@0"}));
    c->SetEnabled(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"Galley/Trolley#1 OnEnable@0"}));

    // An inactive child of an active template stays inactive in the clone.
    templ->SetActive(true);
    child->SetActive(false);
    SceneObject* second = world.Instantiate(*templ);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_FALSE(second->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(second->transform().GetChild(0)->gameObject().activeInHierarchy());

    // Cloning into an inactive parent: the clone is active itself but not in the hierarchy.
    galley->SetActive(false);
    SceneObject* third = world.Instantiate(*second, &galley->transform());
    EXPECT_TRUE(third->activeSelf());
    EXPECT_FALSE(third->activeInHierarchy());
}

TEST_F(InstantiateTest, CloningUnderItselfCopiesTheTemplateAsItWas) {
    // The new parent lies inside the subtree being copied. If the copy read the children after
    // attaching the clone, it would find the clone among them and copy that too.
    SceneObject* clone = world.Instantiate(*templ, &templ->transform());
    EXPECT_EQ(clone->transform().parent(), &templ->transform());
    EXPECT_EQ(templ->transform().childCount(), 2);
    EXPECT_EQ(clone->transform().childCount(), 1) << "only the original child, not the clone itself";
    EXPECT_EQ(clone->GetComponent<Steward>()->self.Get(), clone);
}

TEST_F(InstantiateTest, CloneOfAPersistentObjectBelongsToTheScene) {
    SceneObject* keep = world.CreateObject("Keep");
    keep->AddComponent<DrawerTag>();
    world.DontDestroyOnLoad(keep);
    SceneObject* clone = world.Instantiate(*keep);
    // Here the template belongs to the scene and only the parent is kept, so the parent decides
    // whether the clone survives.
    SceneObject* under = world.Instantiate(*templ, &keep->transform());
    // Refs turn false once their object is destroyed, so they can be tested after the unload, when
    // a plain pointer might dangle.
    Ref<SceneObject> rc(clone), ru(under);
    world.UnloadSceneObjects();
    EXPECT_FALSE(rc);
    EXPECT_TRUE(ru) << "a clone under a kept object is kept with it";
}

}  // namespace
}  // namespace cab
