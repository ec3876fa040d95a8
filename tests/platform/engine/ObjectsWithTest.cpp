// ObjectsWith and the world's type index: the kept list is always what a walk of the scene finds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/CallLog.h"
#include "platform/engine/ObjectsWith.h"
#include "platform/engine/World.h"

namespace cab {
namespace {

class Seat : public Component {
public:
    CAB_COMPONENT(Seat, Component) {}
};
// Shows that a search for Seat also finds components of a class derived from it.
class WindowSeat final : public Seat {
public:
    CAB_COMPONENT(WindowSeat, Seat) {}
};
class Galley final : public Component {
public:
    void Update() override { CallLog::Add(gameObject().name + ".Update"); }
    CAB_COMPONENT(Galley, Component) {}
};

class ObjectsWithTest : public ::testing::Test {
protected:
    ObjectsWithTest() { CallLog::Clear(); }
    SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    // What a walk finds, as components.
    std::vector<Seat*> Walk() {
        std::vector<Seat*> out;
        // `true` takes in inactive objects too. The walk yields objects, and GetComponent gives
        // the first Seat of each, so an object with two seats appears once.
        for (SceneObject* o : world.FindAllWithComponent(ClassOf<Seat>(), true))
            out.push_back(o->GetComponent<Seat>());
        return out;
    }
    World world;
};

// Compares the kept list with a fresh walk after each change. Both must agree on the members and
// on their order, since whole vectors are compared.
TEST_F(ObjectsWithTest, KeptListIsWhatAWalkFindsThroughEveryKindOfChange) {
    // Made while the scene is still empty, so the list has to pick up everything that is added
    // later.
    ObjectsWith<Seat> seats(world);
    SceneObject* cabin = Make("Cabin");
    SceneObject* rowB = Make("RowB", cabin);
    SceneObject* rowA = Make("RowA", cabin);
    EXPECT_TRUE(seats.All().empty());
    // Made in a muddled order, one of a derived class, one object with two.
    SceneObject* b1 = Make("B1", rowB);
    b1->AddComponent<Seat>();
    SceneObject* a1 = Make("A1", rowA);
    a1->AddComponent<WindowSeat>();
    SceneObject* a0 = Make("A0", rowA);
    a0->AddComponent<Seat>();
    a0->AddComponent<Seat>();
    cabin->AddComponent<Seat>();
    Make("Aisle", cabin)->AddComponent<Galley>();
    EXPECT_EQ(seats.All(), Walk());
    // Five seats sit on four objects, Cabin, B1, A1 and A0; the second seat of A0 is not counted.
    EXPECT_EQ(seats.All().size(), 4u);

    // Run in this order, each on the scene the one before it left. They cover reordering, moving,
    // deactivating, destroying and cloning; A1 is gone after its destroy, so no later change may
    // use it.
    std::vector<std::function<void()>> changes = {
        [&] { a0->transform().SetSiblingIndex(0); },
        [&] { rowA->transform().SetSiblingIndex(0); },
        [&] { b1->transform().SetParent(&rowA->transform()); },
        [&] { rowA->SetActive(false); },                   // inactive ones stay in the list
        [&] { world.Destroy(a0->GetComponent<Seat>()); },  // the second of A0 is its first now
        [&] { world.Destroy(a1); },
        [&] { Make("Spare")->AddComponent<WindowSeat>(); },
        [&] { world.Instantiate(*rowB, &cabin->transform()); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_EQ(seats.All(), Walk()) << "after change " << i;
    }
    rowA->SetActive(true);
    int active = 0;
    // The list holds inactive seats as well, so a caller that wants only live ones asks Active for
    // each. The count must match a walk that leaves inactive objects out.
    for (Seat* s : seats.All()) active += ObjectsWith<Seat>::Active(*s);
    EXPECT_EQ(active, static_cast<int>(world.FindAllWithComponent(ClassOf<Seat>(), false).size()));
}

TEST_F(ObjectsWithTest, UnloadingTheSceneEmptiesIt) {
    ObjectsWith<Seat> seats(world);
    Make("Seat")->AddComponent<Seat>();
    EXPECT_EQ(seats.All().size(), 1u);
    world.UnloadSceneObjects();
    EXPECT_TRUE(seats.All().empty());
}

// Only objects with a Galley log here, so the entries show which components are in the update list
// and in what order. Cart and Late stand under Deck, which was made before Oven, and so come
// first.
TEST_F(ObjectsWithTest, TheUpdateListFollowsActivationBelowAnInactiveParentAndDestroys) {
    SceneObject* deck = Make("Deck");
    SceneObject* cart = Make("Cart", deck);
    cart->AddComponent<Galley>();
    SceneObject* sign = Make("Sign", deck);
    sign->AddComponent<Seat>();  // no per-tick call: switching it leaves the list alone
    Make("Oven")->AddComponent<Galley>();
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Cart.Update", "Oven.Update"}));
    deck->SetActive(false);
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Oven.Update"}));
    // Switched while its parent is inactive; Cart must still come back when Deck does.
    sign->SetActive(false);
    deck->SetActive(true);
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Cart.Update", "Oven.Update"}));
    world.Destroy(cart);
    SceneObject* late = Make("Late", deck);
    late->AddComponent<Galley>();
    world.Tick();
    // A second tick shows that the rebuilt list stays as it is: no entry is lost or doubled.
    world.Tick();
    EXPECT_EQ(CallLog::Take(), (Lines{"Late.Update", "Oven.Update", "Late.Update", "Oven.Update"}));
}

}  // namespace
}  // namespace cab
