// The singleton bases: what a second copy does, what a lookup makes, and what survives a load.
#include <gtest/gtest.h>

#include "foundation/EventManagerSingleton.h"
#include "foundation/GameSingleton.h"
#include "foundation/GameSingletonPersistent.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonInternal.h"
#include "foundation/SingletonPro.h"
#include "foundation/SingletonScene.h"
#include "foundation/SingletonScenePro.h"
#include "platform/engine/World.h"

namespace {

// Shares its base with OtherSingle, so the two can show that the instance belongs to the derived
// type and not to the base.
struct PlainSingle : Singleton<PlainSingle> {
    CAB_COMPONENT(PlainSingle, cab::Component) {}
};
struct OtherSingle : Singleton<OtherSingle> {
    CAB_COMPONENT(OtherSingle, cab::Component) {}
};
struct SceneSingle : SingletonScene<SceneSingle> {
    CAB_COMPONENT(SceneSingle, cab::Component) {}
};
struct ProSingle : SingletonPro<ProSingle> {
    CAB_COMPONENT(ProSingle, cab::Component) {}
};
struct SceneProSingle : SingletonScenePro<SceneProSingle> {
    CAB_COMPONENT(SceneProSingle, cab::Component) {}
};
struct InternalSingle : SingletonInternal<InternalSingle> {
    CAB_COMPONENT(InternalSingle, cab::Component) {}
};
struct GameSingle : GameSingleton<GameSingle> {
    CAB_COMPONENT(GameSingle, cab::Component) {}
};
struct PersistentSingle : GameSingletonPersistent<PersistentSingle> {
    CAB_COMPONENT(PersistentSingle, cab::Component) {}
};

// Gives direct access to the static reference. Instance() would not do for a reset, because it
// searches for a component and may create one when the reference is empty.
template <class T>
cab::Ref<T>& Slot() {
    // The member has a different name in the GameSingleton family. With if constexpr the branch
    // not taken is not instantiated, so the name missing from T is no error.
    if constexpr (std::is_base_of_v<GameSingleton<T>, T>)
        return T::_instance;
    else
        return T::instance;
}

class SingletonBasesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // The references are static and outlive each test's world. One left behind could make the next
    // test's first copy look like a duplicate, so a new singleton type used in these tests needs a
    // line here.
    static void ResetAll() {
        Slot<PlainSingle>().Reset();
        Slot<OtherSingle>().Reset();
        Slot<SceneSingle>().Reset();
        Slot<ProSingle>().Reset();
        Slot<SceneProSingle>().Reset();
        Slot<InternalSingle>().Reset();
        Slot<GameSingle>().Reset();
        Slot<PersistentSingle>().Reset();
        Slot<EventManagerSingleton>().Reset();
    }

    cab::World world;
};

// Two copies created in one tick (as in one scene), then a scene load.
struct TableRow {
    const char* base;
    // Whether the object of copy B still exists after the tick that follows its creation.
    bool secondSurvivesTheTick;
    // Whether the static reference still points to a live component once the scene objects are
    // unloaded.
    bool registeredSurvivesALoad;
};

// Runs the same steps for each base: add two copies, tick once so that a duplicate's destruction
// can take place, then unload the scene. The checks in between fill one row of the table.
template <class T>
TableRow RunTwoCopies(cab::World& world, const char* base) {
    cab::Ref<cab::SceneObject> a(world.CreateObject("A"));
    cab::Ref<cab::SceneObject> b(world.CreateObject("B"));
    T* first = a->AddComponent<T>();
    b->AddComponent<T>();
    EXPECT_EQ(Slot<T>().Get(), first) << base << ": the first created is registered";
    world.Tick();
    // B is read before the unload, which would also remove a copy that had survived the tick. The
    // last field is a placeholder until the load has happened.
    TableRow row{base, static_cast<bool>(b), false};
    world.UnloadSceneObjects();
    // Nothing clears the reference by hand; it reads as empty once its component is destroyed.
    row.registeredSurvivesALoad = static_cast<bool>(Slot<T>());
    return row;
}

TEST_F(SingletonBasesTest, SecondCopyAndSceneLoadFollowTheTable) {
    // Two patterns appear: a base either destroys the second copy and persists, or tolerates the
    // copy and goes with the scene.
    const std::vector<TableRow> expected = {
        {"Singleton", false, true},         {"SingletonScene", true, false},
        {"SingletonPro", false, true},      {"SingletonScenePro", true, false},
        {"SingletonInternal", true, false}, {"GameSingletonPersistent", false, true},
    };
    const std::vector<TableRow> got = {
        RunTwoCopies<PlainSingle>(world, "Singleton"),
        RunTwoCopies<SceneSingle>(world, "SingletonScene"),
        RunTwoCopies<ProSingle>(world, "SingletonPro"),
        RunTwoCopies<SceneProSingle>(world, "SingletonScenePro"),
        RunTwoCopies<InternalSingle>(world, "SingletonInternal"),
        RunTwoCopies<PersistentSingle>(world, "GameSingletonPersistent"),
    };
    // Rows are matched by position, so both lists must keep the same order.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].secondSurvivesTheTick, expected[i].secondSurvivesTheTick) << expected[i].base;
        EXPECT_EQ(got[i].registeredSurvivesALoad, expected[i].registeredSurvivesALoad) << expected[i].base;
    }
}

TEST_F(SingletonBasesTest, EachTypeHasItsOwnInstance) {
    auto* a = world.CreateObject("A")->AddComponent<PlainSingle>();
    auto* b = world.CreateObject("B")->AddComponent<OtherSingle>();
    EXPECT_EQ(PlainSingle::Instance(), a);
    EXPECT_EQ(OtherSingle::Instance(), b);
}

TEST_F(SingletonBasesTest, LookupFindsAnActiveComponentOfTheScene) {
    // A scene-bound copy registered by a lookup, not by its own creation step.
    cab::SceneObject* o = world.CreateObject("Holder");
    o->SetActive(false);
    auto* held = o->AddComponent<GameSingle>();
    // Asks only for a different result, since a lookup that finds nothing makes an instance of its
    // own.
    EXPECT_NE(GameSingle::Instance(), held) << "inactive components are not found";
    o->SetActive(true);
    // The lookup above may have filled the reference with another instance. Emptying it forces a
    // new search, which can now find the activated component.
    Slot<GameSingle>().Reset();
    EXPECT_EQ(GameSingle::Instance(), held);
}

TEST_F(SingletonBasesTest, LookupOfASingletonMakesAnObjectNamedAfterTheType) {
    PlainSingle* made = PlainSingle::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "PlainSingle");
    // A second lookup returns the same component instead of making another object.
    EXPECT_EQ(PlainSingle::Instance(), made);
    EXPECT_TRUE(made->gameObject().IsPersistent()) << "its creation step ran";
}

TEST_F(SingletonBasesTest, LookupOfAGameSingletonMakesOneHiddenInstanceThatOutlivesLoads) {
    GameSingle* made = GameSingle::Instance();
    ASSERT_NE(made, nullptr);
    // The name is a shared constant here, unlike the plain singleton above, which names its object
    // after the type.
    EXPECT_EQ(made->gameObject().name, SingletonSetup::kDefaultObjectName);
    EXPECT_EQ(GameSingle::Instance(), made);
    world.UnloadSceneObjects();
    EXPECT_EQ(GameSingle::Instance(), made);
}

TEST_F(SingletonBasesTest, DestroyedInstanceCountsAsNone) {
    auto* first = world.CreateObject("A")->AddComponent<SceneSingle>();
    world.Destroy(&first->gameObject());
    // Destroyed outside a tick, the component counts as gone at once, with no tick needed before
    // the next copy registers.
    EXPECT_FALSE(SceneSingle::instance);
    auto* next = world.CreateObject("B")->AddComponent<SceneSingle>();
    EXPECT_EQ(SceneSingle::instance.Get(), next);
}

TEST_F(SingletonBasesTest, LookupBeforeTheCreationStepDoesNotDestroyTheInstance) {
    // A lookup that finds the component before its own creation step must not make that step
    // treat the component as its own duplicate.
    world.BeginBatch();
    // Inside the batch the component exists but its creation step waits for EndBatch, so the
    // lookup below registers it first.
    auto* c = world.CreateObject("Early")->AddComponent<PlainSingle>();
    EXPECT_EQ(PlainSingle::Instance(), c);
    world.EndBatch();
    // A mistaken self-destruction would only show after a tick, so checking straight after
    // EndBatch could pass too early.
    world.Tick();
    EXPECT_EQ(PlainSingle::instance.Get(), c);
}

TEST_F(SingletonBasesTest, EventHubPersistsAndItsEventsStartUnset) {
    EXPECT_FALSE(EventManagerSingleton::OnLevelStarted.has_value());
    EXPECT_FALSE(EventManagerSingleton::OnGameStarted.has_value());
    auto* hub = world.CreateObject("Events")->AddComponent<EventManagerSingleton>();
    EXPECT_EQ(EventManagerSingleton::Instance(), hub);
    int got = -1;
    // The event is an optional that starts empty, so it has to be made before a listener can be
    // added.
    EventManagerSingleton::OnLevelStarted.emplace();
    EventManagerSingleton::OnLevelStarted->AddListener([&](const int& level) { got = level; });
    EventManagerSingleton::OnLevelStarted->Invoke(3);
    EXPECT_EQ(got, 3);
    // The event is static and its listener refers to a local variable of this test, so it must be
    // emptied before the test ends.
    EventManagerSingleton::OnLevelStarted.reset();
    world.UnloadSceneObjects();
    EXPECT_EQ(EventManagerSingleton::Instance(), hub);
}

}  // namespace
