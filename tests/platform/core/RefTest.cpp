// Ref<T>: generational handles that read as none once their target is gone.
#include "platform/core/Ref.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace cab {
namespace {

class RefTarget : public Component {
public:
    int value = 0;
    CAB_COMPONENT(RefTarget, Component) { t.Field("value", &RefTarget::value); }
};

// Takes handles of four static types to one object and its component, then destroys the object:
// the component goes with it, so all four must read as none.
TEST(RefTest, ReadsItsTargetUntilTheTargetIsDestroyed) {
    World world;
    SceneObject* o = world.CreateObject("Trolley");
    auto* c = o->AddComponent<RefTarget>();
    Ref<SceneObject> ro(o);
    Ref<RefTarget> rc(c);
    Ref<Component> base(rc);  // a Ref converts to a Ref of a base class
    Ref<Object> any(o);
    EXPECT_EQ(ro.Get(), o);
    EXPECT_EQ(rc->value, 0);
    EXPECT_EQ(base.Get(), c);
    EXPECT_TRUE(any);
    EXPECT_TRUE(ro == o);
    EXPECT_TRUE(rc == Ref<RefTarget>(c));

    world.Destroy(o);  // outside a tick: at once
    for (bool alive :
         {static_cast<bool>(ro), static_cast<bool>(rc), static_cast<bool>(base), static_cast<bool>(any)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(ro.Get(), nullptr);
    EXPECT_EQ(rc.Get(), nullptr);
    EXPECT_TRUE(ro == nullptr);

    Ref<SceneObject> none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(Ref<SceneObject>(nullptr));
    // A default id stands for no object, so looking it up gives null.
    EXPECT_EQ(Object::Find(ObjectId{}), nullptr);
    EXPECT_EQ(Object::Find(ObjectId{0xFFFFFFu, 1}), nullptr) << "an id past the table is none, not a crash";
}

TEST(RefTest, RefToAReusedSlotDoesNotAliasTheNewObject) {
    World world;
    SceneObject* first = world.CreateObject("First");
    Ref<SceneObject> old(first);
    ObjectId oldId = first->GetId();
    world.Destroy(first);

    // Slots are reused; the generation tells the new tenant from the old one.
    bool reused = false;
    std::vector<Ref<SceneObject>> made;
    // How soon a slot is taken again is up to the object table, so the test keeps creating
    // objects, eight at most, until the old index turns up.
    for (int i = 0; i < 8 && !reused; ++i) {
        SceneObject* o = world.CreateObject("Next");
        made.emplace_back(o);
        // Components take slots from the same table, so the old index may go to one of the new
        // object's components instead of the object itself.
        for (auto& c : o->components())
            if (c->GetId().index == oldId.index) reused = true;
        if (o->GetId().index == oldId.index) {
            reused = true;
            EXPECT_NE(o->GetId().generation, oldId.generation);
        }
    }
    ASSERT_TRUE(reused) << "the test needs the slot to be taken again";
    EXPECT_FALSE(old);
    EXPECT_EQ(Object::Find(oldId), nullptr);
    // The new objects' handles resolve while the old one, with the same index but an earlier
    // generation, does not.
    for (auto& r : made) EXPECT_TRUE(r);
}

class RefMarker : public Component {
public:
    Ref<SceneObject> victim;
    bool sawAlive = false;
    // Destroys its victim in the middle of a tick and notes whether the handle still resolves
    // straight afterwards. On later ticks the handle is none and the guard returns early.
    void Update() override {
        if (!victim) return;
        Destroy(victim.Get());
        // The handle is tested first, so the dereference after it happens only while the target
        // exists.
        sawAlive = static_cast<bool>(victim) && !victim->IsBeingDestroyed();
    }
    CAB_COMPONENT(RefMarker, Component) {}
};

TEST(RefTest, StaysValidThroughTheTickItsTargetIsMarkedIn) {
    World world;
    SceneObject* o = world.CreateObject("Cart");
    Ref<SceneObject> ref(o);
    auto* m = world.CreateObject("Marker")->AddComponent<RefMarker>();
    m->victim = ref;
    // One tick covers both halves: Update marks the victim, and the end of the same tick destroys
    // it.
    world.Tick();
    EXPECT_TRUE(m->sawAlive) << "marked, not gone, until the end of the tick";
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace cab
