// The manager-object set-up shared by the persistent managers, shown through DebugManager.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "foundation/DebugManager.h"
#include "foundation/ManagerObject.h"
#include "platform/LogCapture.h"
#include "platform/engine/World.h"

namespace {

// Runs a function once, inside a tick.
struct Spawner : cab::Component {
    std::function<void()> fn;
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
    }
    CAB_COMPONENT(Spawner, cab::Component) {}
};

// A manager that lives with its scene, as the scene-change manager does.
struct SceneBoundManager : cab::Component {
    static inline cab::Ref<SceneBoundManager> instance;
    void Awake() override { ManagerObject::SetUp(*this, instance, "GAME_SCENE_MANAGER", false); }
    CAB_COMPONENT(SceneBoundManager, cab::Component) {}
};

class ManagerObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        cab::Register<DebugManager>();
        DebugManager::instance.Reset();
    }
    void TearDown() override { DebugManager::instance.Reset(); }

    DebugManager* MakeManager(const std::string& tag = "Manager") {
        cab::SceneObject* o = world.CreateObject("Debug");
        o->tag = tag;
        return o->AddComponent<DebugManager>();
    }

    cab::World world;
};

TEST_F(ManagerObjectTest, FirstRegistersPersistsAndIsRenamed) {
    cab::LogCapture log;
    DebugManager* first = MakeManager();
    EXPECT_EQ(DebugManager::instance.Get(), first);
    EXPECT_EQ(first->gameObject().name, "[MANAGER]DEBUG_MANAGER");
    EXPECT_TRUE(first->gameObject().IsPersistent());
    EXPECT_EQ(log.Count(cab::LogLevel::Error), 0u);

    world.UnloadSceneObjects();
    EXPECT_EQ(DebugManager::instance.Get(), first) << "a scene load keeps the manager";
}

TEST_F(ManagerObjectTest, DuplicateDestroysItsObjectAtTheEndOfTheTickAndStillRunsTheOtherSteps) {
    DebugManager* first = MakeManager();
    first->isManagerDebugMode = true;
    cab::Ref<cab::SceneObject> secondObject;
    cab::Ref<DebugManager> second;
    // Created inside a tick, as a component of a later scene would be.
    cab::Register<Spawner>();
    auto* spawner = world.CreateObject("Spawner")->AddComponent<Spawner>();
    spawner->fn = [&] {
        second = MakeManager();
        secondObject = &second->gameObject();
        // Destruction waits for the end of the tick; naming already happened.
        EXPECT_TRUE(secondObject);
        EXPECT_EQ(secondObject->name, "[MANAGER]DEBUG_MANAGER");
    };
    world.Tick();
    EXPECT_FALSE(secondObject) << "the duplicate's object is gone after the tick";
    EXPECT_EQ(DebugManager::instance.Get(), first);
    EXPECT_TRUE(DebugManager::instance->isManagerDebugMode) << "the first keeps its state";
}

TEST_F(ManagerObjectTest, WrongTagWritesTheErrorLineAndTheManagerWorksOn) {
    cab::LogCapture log;
    DebugManager* m = MakeManager("Untagged");
    auto errors = log.Find(cab::LogLevel::Error, "Tag");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "<color=red>!!!ERROR!!![MANAGER]DEBUG_MANAGER's Tag is not set to Manager!!!ERROR!!!</color>");
    EXPECT_EQ(DebugManager::instance.Get(), m);
}

TEST_F(ManagerObjectTest, SceneBoundManagerDoesNotPersist) {
    // Managers that live with their scene use the same set-up without step 2.
    cab::Register<SceneBoundManager>();
    cab::SceneObject* o = world.CreateObject("Scenes");
    o->tag = "Manager";
    o->AddComponent<SceneBoundManager>();
    EXPECT_EQ(o->name, "[MANAGER]GAME_SCENE_MANAGER");
    EXPECT_FALSE(o->IsPersistent());
    world.UnloadSceneObjects();
    EXPECT_FALSE(SceneBoundManager::instance) << "gone with its scene";
}

}  // namespace
