/*
 * Drives a SceneManager over a world and checks when a requested scene replaces the current one,
 * what listeners hear and what survives the change. A request is only noted; it is carried out
 * after the running tick, by RunPendingLoad or by Update, so that code asking for a load can
 * finish on its own objects. Background loads advance one step per frame and can be held before
 * activation. A refused scene must leave the running one untouched. The last part checks the build
 * list, which maps indexes and names to scene files.
 */
#include "platform/scene/SceneManager.h"

#include <BuildPaths.h>
#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "platform/engine/EngineTypes.h"
#include "support/SceneTestTypes.h"

using namespace cab;
using scene_test::Calls;
using scene_test::Keeper;
using scene_test::Probe;

namespace {

// Records each loaded scene as a line of text, such as "Start Single", so a test can compare the
// whole history of loads at once.
class SceneManagerTest : public ::testing::Test {
protected:
    // The call log and Keeper::instance are static and outlive a test's world, so both are cleared
    // before the manager can load anything.
    void SetUp() override {
        RegisterEngineTypes();
        scene_test::RegisterTypes();
        Calls().clear();
        Keeper::instance.Reset();
        scenes = std::make_unique<SceneManager>(world, SceneLoader(CABINORA_TEST_DATA),
                                                BuildList::Read(CABINORA_TEST_DATA));
        listener = scenes->AddSceneLoadedListener([this](const Scene& s, LoadSceneMode m) {
            loaded.push_back(s.name + " " + LoadSceneModeName(m));
        });
    }

    // A load asked for between ticks, carried out as the main loop would.
    bool Load(int index) {
        // The result says only whether the request was accepted. A listed scene that turns out to
        // be faulty still gives true, as Load(2) does below.
        bool asked = scenes->LoadScene(index);
        scenes->RunPendingLoad();
        return asked;
    }
    bool Load(const char* name) {
        bool asked = scenes->LoadScene(name);
        scenes->RunPendingLoad();
        return asked;
    }

    // One frame of the main loop.
    void Frame() {
        // The tick comes first, so a load or activation handled by Update happens after the
        // components have had their turn.
        world.Tick();
        scenes->Update();
    }

    bool Has(const std::string& call) {
        return std::find(Calls().begin(), Calls().end(), call) != Calls().end();
    }

    // Declared before the manager, so it is destroyed after it; members go in reverse order and
    // the manager works on this world.
    World world;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::string> loaded;
    int listener = 0;
};

// A second load replaces the first: Menu is gone once Next is active, and the listener heard of
// both in order.
TEST_F(SceneManagerTest, LoadsByIndexAndNameAndTellsListeners) {
    ASSERT_TRUE(Load(0));
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
    EXPECT_EQ(scenes->GetActiveScene().buildIndex, 0);
    ASSERT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.Find("Menu")->GetComponent<Probe>()->target.Get(), world.Find("Menu/Panel"));
    ASSERT_TRUE(Load("Next"));
    EXPECT_EQ(scenes->GetActiveScene().buildIndex, 1);
    EXPECT_EQ(world.Find("Menu"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start Single", "Next Single"}));
    EXPECT_EQ(scenes->sceneCountInBuildSettings(), 5);
}

TEST_F(SceneManagerTest, ListenersRunAfterAwakeAndBeforeStart) {
    scenes->RemoveSceneLoadedListener(listener);
    // Writes into the same log as the components, which puts the listener's call in one sequence
    // with their callbacks.
    scenes->AddSceneLoadedListener([](const Scene&, LoadSceneMode) { Calls().push_back("loaded"); });
    Load(0);
    // Gives the position of the first matching entry, or the size of the log if there is none, so
    // an absent call never counts as coming before another.
    auto at = [](const std::string& c) {
        return std::find(Calls().begin(), Calls().end(), c) - Calls().begin();
    };
    EXPECT_LT(at("OnEnable Menu"), at("loaded"));
    world.Tick();
    EXPECT_LT(at("loaded"), at("Start Menu"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneManagerTest, LoadAskedForDuringATickHappensAfterIt) {
    Load(0);
    auto* sw = world.Find("Menu")->AddComponent<scene_test::SceneSwitcher>();
    sw->sceneName = "Next";
    sw->afterTicks = 2;
    world.Tick();  // Start
    world.Tick();  // Update asks for the load
    // Nothing but Tick was called, so the tick itself carries out a load requested during it, once
    // the components are done.
    EXPECT_EQ(scenes->GetActiveScene().name, "Next");
    EXPECT_EQ(world.Find("Menu"), nullptr);
    EXPECT_NE(world.Find("Level"), nullptr);
    // Menu was destroyed after the tick, with the usual calls.
    EXPECT_TRUE(Has("OnDestroy Menu"));
}

// Outside a tick there is no end of tick to wait for, so the request stays pending until
// RunPendingLoad or Update is called.
TEST_F(SceneManagerTest, LoadAskedForBetweenTicksWaitsForTheCallerToReturn) {
    Load(0);
    auto* sw = world.Find("Menu")->AddComponent<scene_test::SceneSwitcher>();
    sw->sceneName = "Next";
    Ref<scene_test::SceneSwitcher> ref(sw);
    // As a button handler run by automation would: the handler still uses its object afterwards.
    ClassOf<scene_test::SceneSwitcher>().FindMethod("SwitchNow")->invoke(sw, {});
    // Reading sw is still valid here because the old scene has not been unloaded. After
    // RunPendingLoad the raw pointer must not be used, and the Ref turns false instead.
    EXPECT_EQ(sw->switchedFrom, "Menu");
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
    EXPECT_TRUE(scenes->HasPendingLoad());
    scenes->RunPendingLoad();
    EXPECT_EQ(scenes->GetActiveScene().name, "Next");
    EXPECT_FALSE(ref);
    // The main loop's Update carries a pending load out as well.
    scenes->LoadScene("Start");
    EXPECT_EQ(scenes->GetActiveScene().name, "Next");
    scenes->Update();
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
}

// Counts constructed Probes to show that a scene is not built a second time, for instance once to
// check it and once to use it.
TEST_F(SceneManagerTest, EachLoadBuildsTheSceneOnce) {
    // The Probes a load of `index` makes: one per Probe of its file, however many the file keeps.
    auto probesOf = [&](int index) {
        int n = 0;
        for (const NodeEntry& node : scenes->loader().Scene(scenes->buildList().ByIndex(index)->file)->nodes)
            for (const ComponentEntry& c : node.components) n += c.type == &ClassOf<Probe>();
        return n;
    };
    // Index 0 comes twice, so the second visit covers a scene that was loaded before. Probe::made
    // only grows, so each round compares its increase.
    for (int index : {0, 1, 0}) {
        const int before = Probe::made;
        ASSERT_TRUE(Load(index));
        EXPECT_EQ(Probe::made - before, probesOf(index)) << "build index " << index;
    }
    const int before = Probe::made;
    auto op = scenes->LoadSceneAsync(1);
    // The limit on frames makes a load that never finishes fail at the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 5 && !op->isDone(); ++i) Frame();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(Probe::made - before, probesOf(1)) << "in the background";
    // Guards the comparison above against holding trivially: with no Probe in the scene, zero
    // would equal zero.
    ASSERT_GT(probesOf(1), 0);
}

// Old is destroyed by the load and searches for Level, a root of the coming scene. Missing it
// shows that the new objects cannot be found while the old ones are going.
TEST_F(SceneManagerTest, TheGoingSceneDoesNotSeeTheComingOne) {
    Load("Start");
    world.CreateObject("Old")->AddComponent<scene_test::Seeker>()->lookFor = "Level";  // a root of Next
    Calls().clear();
    Load("Next");
    EXPECT_TRUE(Has("Seeker missed Level")) << ::testing::PrintToString(Calls());
    EXPECT_NE(world.Find("Level"), nullptr);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveAndASecondCopyRemovesItself) {
    Load("Start");
    SceneObject* managers = world.Find("Managers");
    ASSERT_NE(managers, nullptr);
    ASSERT_TRUE(managers->IsPersistent());
    // The Ref shows that the same object survived, which finding one of the same name after the
    // load would not.
    Ref<SceneObject> kept(managers);
    Load("Next");
    EXPECT_TRUE(Has("Keeper duplicate destroyed"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Keeper::instance->gameObject().GetComponent<Probe>()->label, "kept");
    EXPECT_EQ(world.Find("Managers#1"), nullptr);
    EXPECT_NE(world.Find("Level"), nullptr);
    // Looked for again after a tick, so the duplicate must not turn up later either.
    world.Tick();
    EXPECT_EQ(world.Find("Managers#1"), nullptr);
}

TEST_F(SceneManagerTest, RefusedSceneKeepsTheCurrentOneRunning) {
    Load("Start");
    Ref<SceneObject> menu(world.Find("Menu"));
    size_t objects = world.ObjectCount();
    Calls().clear();
    LogCapture log;

    std::string error;
    // LoadSceneNow reports in its return value and the error text, and logs the fault once as
    // well.
    EXPECT_FALSE(scenes->LoadSceneNow(*scenes->buildList().ByName("Broken"), &error));
    EXPECT_NE(error.find("Broken.json /objects/1/components/0/fields/worldCamera"), std::string::npos)
        << error;
    EXPECT_NE(error.find("\"Fine\" has no child \"Missing\""), std::string::npos) << error;
    EXPECT_EQ(log.Find(LogLevel::Error, "Broken.json", "/objects/1/components/0/fields/worldCamera").size(),
              1u);

    // The same through the ordinary request.
    EXPECT_TRUE(Load(2));
    // The request was accepted, since Broken is in the build list; the refusal came when it was
    // carried out, and Start stayed active.
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
    EXPECT_TRUE(menu);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_TRUE(Calls().empty()) << Calls().front();  // nothing was destroyed, woken or enabled
    EXPECT_EQ(loaded, std::vector<std::string>{"Start Single"});
    // No tick has run since Start was loaded, so its Start callbacks are still due and must arrive
    // despite the refused load.
    Frame();
    EXPECT_TRUE(Has("Start Menu/Panel") || Has("Start Menu"));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
    Load(0);
    LogCapture log;
    EXPECT_FALSE(scenes->LoadScene(9));
    EXPECT_FALSE(scenes->LoadScene("Nope"));
    EXPECT_FALSE(scenes->LoadScene(-1));
    // An unknown name still yields an operation, already done and failed, so callers can poll it
    // without testing for null.
    auto op = scenes->LoadSceneAsync("Nope");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // One entry for each refused request: three through LoadScene and one through LoadSceneAsync.
    EXPECT_EQ(log.Find(LogLevel::Error, "not in the build list").size(), 4u);
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
}

TEST_F(SceneManagerTest, BackgroundLoadProgressesAndWaitsForActivation) {
    Load(0);
    auto op = scenes->LoadSceneAsync(1);
    // Has to be set before the first frame, or the scene could become active as soon as it is
    // ready.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Frame();
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(scenes->GetActiveScene().name, "Start");
    }
    // The first frame brings progress to 0.3 and the second to 0.9, where it stays while
    // activation is held back. Only the frame after permission is given takes it to 1.
    EXPECT_FLOAT_EQ(seen[0], 0.3f);
    EXPECT_FLOAT_EQ(seen[1], 0.9f);
    EXPECT_FLOAT_EQ(seen[5], 0.9f);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(scenes->GetActiveScene().name, "Next");
    EXPECT_NE(world.Find("Level"), nullptr);
    EXPECT_FALSE(scenes->HasBackgroundLoads());
}

// Failure also ends the operation, so isDone alone does not mean success and failed has to be
// asked as well.
TEST_F(SceneManagerTest, RefusedBackgroundLoadEndsFailedAndChangesNothing) {
    Load(0);
    LogCapture log;
    auto op = scenes->LoadSceneAsync("Broken");
    for (int i = 0; i < 5 && !op->isDone(); ++i) Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // Refused as it was built, on activation: it never got there.
    EXPECT_LT(op->progress(), 1.f);
    EXPECT_NE(op->error().find("/objects/1/components/0/fields/worldCamera"), std::string::npos)
        << op->error();
    EXPECT_EQ(scenes->GetActiveScene().name, "Start");
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SceneManagerTest, LoadAskedForByAListenerFollowsTheLoadInProgress) {
    int calls = 0;
    scenes->AddSceneLoadedListener([&](const Scene& s, LoadSceneMode) {
        if (s.name == "Start" && calls++ == 0) {
            EXPECT_TRUE(scenes->LoadScene("Next"));
        }
    });
    Load(0);
    // Load calls RunPendingLoad once, so that single call also carries out the request made by the
    // listener. The recording listener still hears of Start first.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start Single", "Next Single"}));
    EXPECT_EQ(scenes->GetActiveScene().name, "Next");
}

// The handle is captured by reference because it is assigned only after the first listener is
// added. Removal takes effect within the round in progress, so the second listener is not called.
TEST_F(SceneManagerTest, AListenerMayRemoveAnotherDuringTheCall) {
    int second = 0;
    int secondHandle = 0;
    scenes->AddSceneLoadedListener(
        [&](const Scene&, LoadSceneMode) { scenes->RemoveSceneLoadedListener(secondHandle); });
    secondHandle = scenes->AddSceneLoadedListener([&](const Scene&, LoadSceneMode) { ++second; });
    Load(0);
    EXPECT_EQ(second, 0);
}

// ---- build list ----------------------------------------------------------------------------------

struct BadList {
    const char* name;
    std::string text;
    // Must match exactly, whereas the message is only searched for this text.
    std::string pointer;
    std::string message;
};

void PrintTo(const BadList& b, std::ostream* os) {
    *os << b.name;
}

class BuildListRefusal : public ::testing::TestWithParam<BadList> {};

TEST_P(BuildListRefusal, NamesThePlace) {
    const BadList& bad = GetParam();
    try {
        // Parse is given the scenes folder because it also checks that each listed file lies
        // inside it and exists.
        BuildList::Parse(bad.text, "build.json", std::string(CABINORA_TEST_DATA) + "/scenes");
        FAIL() << "accepted";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.error().pointer, bad.pointer) << e.what();
        EXPECT_NE(e.error().message.find(bad.message), std::string::npos) << e.what();
        EXPECT_EQ(e.error().file, "build.json");
    }
}

// Duplicates are blamed on the later entry, so the pointer is /scenes/1. An entry without a "file"
// key gets one derived from its name, which is why MissingFile points at /scenes/0/file.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildListRefusal,
    ::testing::Values(
        BadList{"NoIndexZero", R"({"scenes": [{"index": 1, "name": "Start"}]})", "/scenes", "build index 0"},
        BadList{"Empty", R"({"scenes": []})", "/scenes", "build index 0"},
        BadList{"DuplicateIndex",
                R"({"scenes": [{"index": 0, "name": "Start"}, {"index": 0, "name": "Next"}]})",
                "/scenes/1/index", "listed twice"},
        BadList{"DuplicateName",
                R"({"scenes": [{"index": 0, "name": "Start"}, {"index": 1, "name": "Start"}]})",
                "/scenes/1/name", "listed twice"},
        BadList{"MissingFile", R"({"scenes": [{"index": 0, "name": "Nowhere"}]})", "/scenes/0/file",
                "does not exist"},
        BadList{"FileLeavesFolder", R"({"scenes": [{"index": 0, "name": "S", "file": "../build.json"}]})",
                "/scenes/0/file", "leaves"},
        BadList{"AbsoluteFile", R"({"scenes": [{"index": 0, "name": "S", "file": "/etc/passwd"}]})",
                "/scenes/0/file", "absolute"},
        BadList{"NegativeIndex", R"({"scenes": [{"index": -1, "name": "Start"}]})", "/scenes/0/index",
                "whole number"},
        BadList{"TextIndex", R"({"scenes": [{"index": "0", "name": "Start"}]})", "/scenes/0/index",
                "whole number"},
        BadList{"NoName", R"({"scenes": [{"index": 0}]})", "/scenes/0/name", "needs a \"name\""},
        BadList{"UnknownKey", R"({"scenes": [{"index": 0, "name": "Start", "path": "x"}]})", "/scenes/0/path",
                "unknown key"},
        BadList{"NotAList", R"({"scenes": {}})", "", "a build list holds"},
        BadList{"Malformed", R"({"scenes": [)", "", "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text made of digits is taken as an index, so "1" finds Next. An index without an entry and an
// empty string both give null.
TEST(BuildListTest, LooksUpByIndexOrName) {
    BuildList list = BuildList::Read(CABINORA_TEST_DATA);
    ASSERT_NE(list.ByIndexOrName("1"), nullptr);
    EXPECT_EQ(list.ByIndexOrName("1")->name, "Next");
    EXPECT_EQ(list.ByIndexOrName("Next")->index, 1);
    EXPECT_EQ(list.ByIndexOrName("Next")->file, "Next.json");
    EXPECT_EQ(list.ByIndexOrName("12"), nullptr);
    EXPECT_EQ(list.ByIndexOrName(""), nullptr);
}

}  // namespace
