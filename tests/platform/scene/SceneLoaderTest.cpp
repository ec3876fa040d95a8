/*
 * Builds scenes from JSON into a World and checks the resulting objects, references, events and
 * lifecycle calls, then feeds the loader faulty input and checks the error it throws. Good input
 * comes mainly from one shared scene, Fixture.json, which the tests inspect through object paths.
 * Faulty input comes from a table of small texts, each paired with the JSON pointer and message
 * fragment expected for it. A last group writes its own scene and prefab to a temporary folder and
 * rewrites them between loads, to check when a kept parse may be used again. Component types have
 * to be registered before a load, and the call log shared by the test components has to be
 * emptied, so the fixtures do both before each test.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <memory>

#include "platform/LogCapture.h"
#include "platform/physics/Collider.h"
#include "support/SceneTestTypes.h"

using namespace cab;
using scene_test::Calls;
using scene_test::Mood;
using scene_test::Probe;

namespace {

// Gives each test an empty world and a loader rooted at the test data folder. Tests that need
// files of their own derive from it and add a second loader.
class SceneLoaderTest : public ::testing::Test {
protected:
    // Scene text names components by type string, so each type a scene mentions must be registered
    // before loading. The log behind Calls() is not a member of the fixture and would otherwise
    // carry entries over from an earlier test.
    void SetUp() override {
        scene_test::RegisterTypes();
        Register<Transform>();
        Register<BoxCollider>();
        Register<SphereCollider>();
        scene_test::InstallPictureLoader();
        Calls().clear();
    }
    // The asset loader is set globally, not per SceneLoader. Clearing it keeps the picture loader
    // installed in SetUp from serving tests that run later.
    void TearDown() override { SetAssetLoader(nullptr); }

    // Returns null both when the path finds no object and when the object has no Probe, so a null
    // result alone does not tell which of the two happened.
    Probe* ProbeAt(std::string_view path) {
        SceneObject* o = world.Find(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    World world;
    SceneLoader loader{CABINORA_TEST_DATA};
};

// Compares each component with an absolute tolerance of 0.0001. It is for values that went through
// rotation arithmetic; values copied straight from the file are compared exactly.
bool Near(Vector3 a, Vector3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Walks one object that uses each supported kind of field, then the objects its references lead
// to. Load returns only the root objects, so the 7 does not count children.
TEST_F(SceneLoaderTest, FixtureSetsEveryKindOfValue) {
    auto roots = loader.Load("Fixture.json", world);
    ASSERT_EQ(roots.size(), 7u);

    Probe* p = ProbeAt("Everything");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 42);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    // Shows that doubles are not narrowed on the way: 0.1 passed through a float would come back
    // as about 0.1000000015, which EXPECT_DOUBLE_EQ rejects.
    EXPECT_DOUBLE_EQ(p->precise, 0.1);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1, 2, 3));
    EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
    // The outer parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas and see too many macro arguments.
    EXPECT_EQ(p->tint, (Color{0.5f, 0.25f, 1, 1}));
    // The rotation is read back through glm::eulerAngles, which yields radians, so it is converted
    // to degrees before the comparison. The round trip is inexact, hence Near.
    EXPECT_TRUE(Near(glm::degrees(glm::eulerAngles(p->turn)), Vector3(0, 0, 90)));
    EXPECT_EQ(p->list, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(p->fixed, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(p->order.FoodId, 7);
    EXPECT_FLOAT_EQ(p->order.patience, 1.5f);
    EXPECT_EQ(p->order.notes, std::vector<std::string>{"no ice"});
    // Must stop the test on failure, since the next lines index element 1.
    ASSERT_EQ(p->orders.size(), 2u);
    EXPECT_EQ(p->orders[1].FoodId, 2);
    EXPECT_EQ(p->orders[1].notes, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(p->picture);
    EXPECT_EQ(p->picture->path, "Pictures/filledstar");

    // References by path, with sibling numbers; a component by type.
    SceneObject* seat = world.Find("Cabin/Row#1/Seat#1");
    ASSERT_NE(seat, nullptr);
    // The number after '#' counts siblings of the same name from 0, and a name without one means
    // the first. Row#1/Seat#1 is therefore the second Seat of the second Row.
    EXPECT_EQ(p->target.Get(), seat);
    // A component field resolves to the component on the object named by the path, not to the
    // object. The label then confirms it is the Probe of this seat and not of a like-named one.
    EXPECT_EQ(p->other.Get(), seat->GetComponent<Probe>());
    EXPECT_EQ(p->other->label, "row 1, seat 1");
    // Transform is reached through transform() on the object, so a Transform reference is compared
    // by address with that.
    EXPECT_EQ(p->anchor.Get(), &world.Find("Cabin")->transform());

    // Transform and object settings.
    SceneObject* cabin = world.Find("Cabin");
    EXPECT_EQ(cabin->tag, "Cabin");
    EXPECT_EQ(cabin->transform().localScale, Vector3(2, 2, 2));
    // The seat at local x = 1 under a cabin turned 90 degrees about y and scaled 2: world (1,2,1).
    EXPECT_TRUE(Near(seat->transform().position(), Vector3(1, 2, 1)));

    // A disabled component is still attached and GetComponent still finds it; only its enabled
    // state differs.
    auto* box = world.Find("Everything")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(2, 1, 1));
}

// Templates is checked as inactive just before Invoke, so its later active state must come from a
// bound listener and not from the file.
TEST_F(SceneLoaderTest, BoundEventsCallTheirTargetsInOrder) {
    loader.Load("Fixture.json", world);
    Probe* p = ProbeAt("Everything");
    // Both listeners must be there before Invoke, because the expectations after it rest on the
    // effects of the two together.
    ASSERT_EQ(p->onPoke.listeners.size(), 2u);
    EXPECT_FALSE(world.Find("Templates")->activeSelf());
    p->onPoke.Invoke();
    EXPECT_EQ(p->lastArg, "first");
    EXPECT_EQ(p->pokes, 1);
    EXPECT_TRUE(world.Find("Templates")->activeSelf());
}

// A reference can point at an object in an inactive branch, and that object can serve as the
// source for copies made later.
TEST_F(SceneLoaderTest, TemplatesStayInactiveAndCloneAtRunTime) {
    loader.Load("Fixture.json", world);
    Probe* p = ProbeAt("Everything");
    ASSERT_TRUE(p->itemTemplate);
    SceneObject* tmpl = p->itemTemplate.Get();
    EXPECT_EQ(tmpl->Path(), "Templates/Row Template");
    EXPECT_FALSE(tmpl->activeInHierarchy());
    // A template under an inactive parent never woke.
    for (auto& c : Calls()) EXPECT_EQ(c.find("Templates"), std::string::npos) << c;

    // The clone goes under Cabin and not beside its source, because below the inactive Templates
    // object it would stay inactive in the hierarchy whatever its own flag says.
    SceneObject* clone = Instantiate(*tmpl, &world.Find("Cabin")->transform());
    // Sets the clone's own flag, which is separate from the state of its parents. With both
    // active, activeInHierarchy becomes true.
    clone->SetActive(true);
    ASSERT_NE(clone->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(clone->GetComponent<Probe>()->label, "template");
    EXPECT_TRUE(clone->activeInHierarchy());
}

// Relies on the order of entries in the shared call log, where each entry is the callback's name
// followed by the object's path.
TEST_F(SceneLoaderTest, LifecycleRunsInSceneOrderAfterEveryValueIsSet) {
    loader.Load("Fixture.json", world);
    // Awake saw references already resolved: the whole file was written before lifecycle.
    EXPECT_TRUE(ProbeAt("Everything")->sawOtherInAwake);
    std::vector<std::string> awakes;
    // "Awake " is six characters long, so substr(6) leaves just the path: "Awake Passenger" gives
    // "Passenger".
    for (auto& c : Calls())
        if (c.starts_with("Awake ")) awakes.push_back(c.substr(6));
    ASSERT_GE(awakes.size(), 4u);
    // The order is depth first through the file: the seat inside Cabin comes before the next root,
    // Everything, and Passenger comes before the Icon below it. Only the first four entries are
    // pinned.
    EXPECT_EQ(awakes[0], "Cabin/Row#1/Seat#1");
    EXPECT_EQ(awakes[1], "Everything");
    EXPECT_EQ(awakes[2], "Passenger");
    EXPECT_EQ(awakes[3], "Passenger/Bubble/Icon");
    // No Start before the first tick, then every live probe starts.
    EXPECT_EQ(std::count_if(Calls().begin(), Calls().end(), [](auto& c) { return c.starts_with("Start"); }),
              0);
    // Awake runs within Load, but Start waits for the first tick, so code running between the two
    // can still change a component before it starts.
    world.Tick();
    EXPECT_GT(std::count_if(Calls().begin(), Calls().end(), [](auto& c) { return c.starts_with("Start"); }),
              0);
}

// Two instances of the same prefab are compared side by side. Paths written inside the prefab must
// resolve within each instance, and a change made to one instance must not show up in the other.
TEST_F(SceneLoaderTest, PrefabInstancesPointIntoThemselvesAndKeepTheirOverrides) {
    loader.Load("Fixture.json", world);
    Probe* first = ProbeAt("Passenger");
    Probe* second = ProbeAt("Passenger#1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->gameObject().tag, "Passenger");
    // The same path text in the prefab yields a different object for each instance: Passenger's
    // own Bubble here and Passenger#1's Bubble below.
    EXPECT_EQ(first->target.Get(), world.Find("Passenger/Bubble"));
    EXPECT_EQ(second->target.Get(), world.Find("Passenger#1/Bubble"));
    EXPECT_EQ(second->anchor.Get(), &world.Find("Passenger#1/Bubble/Icon")->transform());
    // "." is the instance's root.
    EXPECT_EQ(ProbeAt("Passenger#1/Bubble/Icon")->other.Get(), second);

    // Overrides: fields given replace, the rest stay the prefab's.
    EXPECT_EQ(first->count, 1);
    // The second instance replaces count and mood, while label, which it does not give, keeps the
    // prefab's "passenger".
    EXPECT_EQ(second->count, 2);
    EXPECT_EQ(second->mood, Mood::Asleep);
    EXPECT_EQ(second->label, "passenger");
    EXPECT_EQ(first->transform().localPosition, Vector3(0, 0, 5));
    EXPECT_EQ(second->transform().localPosition, Vector3(0, 0, 6));
    EXPECT_TRUE(world.Find("Passenger/Bubble")->activeSelf());
    EXPECT_FALSE(world.Find("Passenger#1/Bubble")->activeSelf());
    EXPECT_EQ(world.Find("Passenger#1/Bubble/Icon")->tag, "Badge");
    ASSERT_NE(world.Find("Passenger#1/Bubble/Icon")->GetComponent<SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(world.Find("Passenger#1/Bubble/Icon")->GetComponent<SphereCollider>()->radius, 2.f);
    // An override can also add a child. Seatbelt exists under the second instance alone, so the
    // addition does not leak into the first.
    EXPECT_NE(world.Find("Passenger#1/Seatbelt"), nullptr);
    EXPECT_EQ(world.Find("Passenger/Seatbelt"), nullptr);

    // The prefab's bound event targets the instance's own bubble.
    first->onPoke.Invoke();
    EXPECT_FALSE(world.Find("Passenger/Bubble")->activeSelf());
    EXPECT_FALSE(world.Find("Passenger#1/Bubble")->activeSelf());
    // The second instance's bubble was already off through its override, so it is this one, still
    // active, that shows the event reached no other instance.
    EXPECT_TRUE(world.Find("Vip/Bubble")->activeSelf());
}

// Covers a prefab based on another and a prefab that contains instances of another. Vip changes
// label and mood and still has count 1 and a target inside itself.
TEST_F(SceneLoaderTest, VariantsAndNestedPrefabs) {
    loader.Load("Fixture.json", world);
    Probe* vip = ProbeAt("Vip");
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->label, "vip");
    EXPECT_EQ(vip->mood, Mood::Angry);
    EXPECT_EQ(vip->count, 1);
    EXPECT_EQ(vip->target.Get(), world.Find("Vip/Bubble"));

    // The row's own "./" paths start at the row; an override written in the row for one of its
    // passengers starts at that passenger.
    Probe* row = ProbeAt("Row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->other.Get(), ProbeAt("Row/Passenger#1"));
    EXPECT_EQ(ProbeAt("Row/Passenger#1")->count, 9);
    // This passenger's target was overridden to point at its own Icon, while its sibling below
    // keeps the prefab's target, Bubble.
    EXPECT_EQ(ProbeAt("Row/Passenger#1")->target.Get(), world.Find("Row/Passenger#1/Bubble/Icon"));
    EXPECT_EQ(ProbeAt("Row/Passenger")->target.Get(), world.Find("Row/Passenger/Bubble"));
}

// Creating an instance after the load uses the same path rules, but a refusal is reported
// differently: null and a log entry instead of an exception.
TEST_F(SceneLoaderTest, PrefabsInstanceAtRunTime) {
    loader.Load("Fixture.json", world);
    size_t before = world.ObjectCount();
    SceneObject* p = loader.InstantiatePrefab("Passenger", &world.Find("Cabin")->transform());
    ASSERT_NE(p, nullptr);
    // The new object is the first Passenger under Cabin, so its path has no number although the
    // scene already has Passenger roots.
    EXPECT_EQ(p->Path(), "Cabin/Passenger");
    EXPECT_EQ(p->GetComponent<Probe>()->target.Get(), world.Find("Cabin/Passenger/Bubble"));
    // A plain instance is three objects: Passenger, Bubble and Icon. Seatbelt is not among them,
    // since it came from another instance's override.
    EXPECT_EQ(world.ObjectCount(), before + 3);

    // The capture has to exist before the refused calls, because the checks below search what was
    // logged while it was active.
    LogCapture log;
    EXPECT_EQ(loader.InstantiatePrefab("Broken"), nullptr);
    // A prefab refused for a bad field leaves no partial objects behind, so the count stays where
    // the good instance left it.
    EXPECT_EQ(world.ObjectCount(), before + 3);
    EXPECT_EQ(log.Find(LogLevel::Error, "Broken.json", "/components/0/fields/count").size(), 1u);
    // The name is resolved against the prefab folder, and one that climbs out of it is refused
    // even though it names a scene that exists.
    EXPECT_EQ(loader.InstantiatePrefab("../scenes/Fixture"), nullptr);
    EXPECT_EQ(log.Find(LogLevel::Error, "leaves").size(), 1u);
}

// ---- refused files ------------------------------------------------------------------------------

struct BadScene {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The whole scene file as text, which is parsed directly and never written to disk.
    std::string text;
    std::string pointer;  // JSON pointer of the fault
    std::string message;  // part of the message
    // The file expected in the error. It differs from the default only when the fault lies inside
    // a prefab, which is then named instead of the scene that uses it.
    std::string file = "bad.json";
};

// GoogleTest finds this through the namespace of BadScene and prints the name on failure. Without
// it the report would show the struct as raw bytes.
void PrintTo(const BadScene& b, std::ostream* os) {
    *os << b.name;
}

// Wraps a fields object in a complete scene with two roots: A, whose Probe takes the fields, and
// B, which has no components. So "B" works as a valid target path in the table, and also as an
// object that lacks a Probe.
std::string Obj(const std::string& fields, const std::string& more = "") {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": )" + fields +
           "}]}, {\"name\": \"B\"}" + more + "]}";
}

// Pointer to the fields object that Obj writes. Its indexes follow Obj's layout, so changing the
// order of objects there breaks the pointers built from this.
const std::string kF = "/objects/0/components/0/fields";

// Each entry holds one fault. The pointer goes as deep as the fault can be placed: [1, "x", 3] for
// v3 gives ".../v3/1", counting from 0, while a vector of the wrong length is blamed on the field
// itself. A missing key is mostly blamed on the object that lacks it, and a fault of the file as a
// whole has an empty pointer. For faults inside a prefab, the pointer starts at the root of the
// prefab's file. TooDeep nests 300 arrays against a limit of 256.
std::vector<BadScene> BadScenes() {
    return {
        {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {"RecordIsNotAComponent", R"({"objects": [{"name": "A", "components": [{"type": "Order"}]}]})",
         "/objects/0/components/0/type", "Order is not a component type"},
        {"TransformAsComponent", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         "/objects/0/components/0/type", "\"transform\" key"},
        {"AbstractComponent", R"({"objects": [{"name": "A", "components": [{"type": "Collider"}]}]})",
         "/objects/0/components/0/type", "abstract"},
        {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "/objects/0/components/0", "needs a \"type\""},
        {"UnknownField", Obj(R"({"count": 1, "cuont": 2})"), kF + "/cuont",
         "unknown field \"cuont\" of Probe"},
        {"ReadOnlyField", Obj(R"({"pokeCount": 2})"), kF + "/pokeCount", "read-only"},
        {"WrongType", Obj(R"({"count": "many"})"), kF + "/count", "expected an integer"},
        {"FractionForInt", Obj(R"({"count": 1.5})"), kF + "/count", "expected an integer"},
        {"WrongTypeBool", Obj(R"({"flag": 1})"), kF + "/flag", "expected a boolean"},
        {"UnknownEnum", Obj(R"({"mood": "Happy"})"), kF + "/mood", "unknown value \"Happy\" of Mood"},
        {"EnumAsNumber", Obj(R"({"mood": 5})"), kF + "/mood", "the name of a Mood value"},
        {"VectorTooShort", Obj(R"({"v3": [1, 2]})"), kF + "/v3", "an array of 3 numbers"},
        {"VectorElement", Obj(R"({"v3": [1, "x", 3]})"), kF + "/v3/1", "expected a number"},
        {"FixedArrayLength", Obj(R"({"fixed": [1, 2]})"), kF + "/fixed", "an array of 3 elements"},
        {"ListElement", Obj(R"({"list": [1, 2, "three"]})"), kF + "/list/2", "expected an integer"},
        {"NestedRecord", Obj(R"({"orders": [{"FoodId": 1}, {"FoodId": "x"}]})"), kF + "/orders/1/FoodId",
         "expected an integer"},
        {"NestedRecordUnknownField", Obj(R"({"order": {"FoodID": 1}})"), kF + "/order/FoodID",
         "unknown field \"FoodID\" of Order"},
        {"MissingPath", Obj(R"({"target": "Nowhere"})"), kF + "/target", "no object \"Nowhere\""},
        {"MissingChild", Obj(R"({"target": "A/Seat"})"), kF + "/target", "\"A\" has no child \"Seat\""},
        {"SiblingNumberTooHigh", Obj(R"({"target": "B#1"})"), kF + "/target", "no object \"B#1\""},
        {"BadSiblingNumber", Obj(R"({"target": "B#x"})"), kF + "/target", "bad sibling number"},
        {"NoSuchComponentOnTarget", Obj(R"({"other": "B"})"), kF + "/other", "\"B\" has no Probe component"},
        {"NamedComponentMissing", Obj(R"({"other": {"path": "B", "component": "Probe"}})"), kF + "/other",
         "has no Probe component"},
        {"ComponentOfWrongType", Obj(R"({"other": {"path": "A", "component": "BoxCollider"}})"),
         kF + "/other", "a BoxCollider is not a Probe"},
        {"UnknownComponentInReference", Obj(R"({"other": {"path": "A", "component": "Prob"}})"),
         kF + "/other", "unknown component type \"Prob\""},
        {"ReferenceKey", Obj(R"({"other": {"path": "A", "comp": "Probe"}})"), kF + "/other/comp",
         "unknown key"},
        {"ReferenceNotAString", Obj(R"({"target": 3})"), kF + "/target", "an object path"},
        {"ComponentOnObjectField", Obj(R"({"target": {"path": "A", "component": "Probe"}})"), kF + "/target",
         "holds an object"},
        {"RelativeOutsidePrefab", Obj(R"({"target": "./B"})"), kF + "/target", "not inside a prefab"},
        {"MissingMethod", Obj(R"({"onPoke": [{"target": "A", "component": "Probe", "method": "Poek"}]})"),
         kF + "/onPoke/0/method", "Probe has no method \"Poek\""},
        {"ObjectMethodMissing", Obj(R"({"onPoke": [{"target": "B", "method": "Poke"}]})"),
         kF + "/onPoke/0/method", "SceneObject has no method \"Poke\""},
        {"MissingArgument",
         Obj(R"({"onPoke": [{"target": "A", "component": "Probe", "method": "PokeWith"}]})"),
         kF + "/onPoke/0/arg", "needs an argument"},
        {"WrongArgument", Obj(R"({"onPoke": [{"target": "B", "method": "SetActive", "arg": "yes"}]})"),
         kF + "/onPoke/0/arg", "a boolean argument"},
        {"ListenerTargetMissing", Obj(R"({"onPoke": [{"target": "C", "method": "SetActive", "arg": true}]})"),
         kF + "/onPoke/0/target", "no object \"C\""},
        {"MissingAsset", Obj(R"({"picture": "Sounds/ding"})"), kF + "/picture",
         "cannot load Picture \"Sounds/ding\""},
        {"MalformedFile", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "", "malformed JSON"},
        {"EmptyFile", "", "", "malformed JSON"},
        {"NotAnObject", "[1, 2]", "", "holds an object"},
        {"NoObjects", R"({"name": "S"})", "", "needs an \"objects\" list"},
        {"UnknownTopKey", R"({"objects": [], "objcts": []})", "/objcts", "unknown key"},
        {"ObjectWithoutName", R"({"objects": [{"tag": "x"}]})", "/objects/0", "needs a \"name\""},
        {"NameWithHash", R"({"objects": [{"name": "Passenger#3"}]})", "/objects/0/name",
         "contains '/' or '#'"},
        {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
         "unknown key"},
        {"ActiveNotBool", R"({"objects": [{"name": "A", "active": "yes"}]})", "/objects/0/active",
         "true or false"},
        {"TransformKey", R"({"objects": [{"name": "A", "transform": {"position": [0, 0, 0]}}]})",
         "/objects/0/transform/position", "unknown key"},
        {"TransformValue", R"({"objects": [{"name": "A", "transform": {"localPosition": [0, 0]}}]})",
         "/objects/0/transform/localPosition", "an array of 3 numbers"},
        {"RotationValue", R"({"objects": [{"name": "A", "transform": {"localRotation": "up"}}]})",
         "/objects/0/transform/localRotation", "Euler angles"},
        {"ChildrenNotAList", R"({"objects": [{"name": "A", "children": {}}]})", "/objects/0/children",
         "must be a list"},
        {"DeepChildError",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]}]}]})",
         "/objects/0/children/0/children/0/components/0/fields/speed", "expected a number"},
        {"UnknownPrefab", R"({"objects": [{"prefab": "Ghost"}]})", "/objects/0/prefab",
         "no prefab \"Ghost\""},
        {"PrefabLeavingFolder", R"({"objects": [{"prefab": "../scenes/Fixture"}]})", "/objects/0/prefab",
         "leaves"},
        {"PrefabNameWithNul", R"({"objects": [{"prefab": "Passenger\u0000/../x"}]})", "/objects/0/prefab",
         "NUL"},
        {"InstanceKey", R"({"objects": [{"prefab": "Passenger", "fields": {}}]})", "/objects/0/fields",
         "unknown key"},
        {"OverrideChildMissing",
         R"({"objects": [{"prefab": "Passenger", "overrides": {"children": {"Bubbel": {}}}}]})",
         "/objects/0/overrides/children/Bubbel", "no object \"Bubbel\""},
        {"OverrideComponentMissing",
         R"({"objects": [{"prefab": "Passenger", "overrides": {"components": {"BoxCollider": {}}}}]})",
         "/objects/0/overrides/components/BoxCollider", "has no component \"BoxCollider\""},
        {"OverrideUnknownField",
         R"({"objects": [{"prefab": "Passenger", "overrides": {"components": {"Probe": {"fields": {"nope": 1}}}}}]})",
         "/objects/0/overrides/components/Probe/fields/nope", "unknown field"},
        {"OverrideWrongValue",
         R"({"objects": [{"prefab": "Passenger", "overrides": {"components": {"Probe": {"fields": {"count": []}}}}}]})",
         "/objects/0/overrides/components/Probe/fields/count", "expected an integer"},
        {"OverrideTwice",
         R"({"objects": [{"prefab": "Passenger", "name": "P", "overrides": {"name": "Q"}}]})",
         "/objects/0/overrides/name", "given both"},
        {"OverrideRelativeMissing",
         R"({"objects": [{"prefab": "Passenger", "overrides": {"components": {"Probe": {"fields": {"target": "./Nope"}}}}}]})",
         "/objects/0/overrides/components/Probe/fields/target", "no object \"./Nope\""},
        {"ErrorInsidePrefab", R"({"objects": [{"name": "A"}, {"prefab": "Broken"}]})",
         "/components/0/fields/count", "expected an integer", "prefabs/Broken.json"},
        {"PrefabContainsItself", R"({"objects": [{"prefab": "Loop"}]})", "/children/0/prefab",
         "contains an instance of itself", "prefabs/Loop.json"},
        {"TooDeep", std::string(300, '[') + std::string(300, ']'), "", "nested deeper than 256"},
    };
}

// Joins the ordinary fixture with a table parameter, so each entry runs with a fresh world and the
// same registered types.
class SceneLoaderRefusal : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

// Checks both halves of a refusal: the error says where and what, and the world is exactly as it
// was before.
TEST_P(SceneLoaderRefusal, NamesFilePlaceAndFaultAndCreatesNothing) {
    const BadScene& bad = GetParam();
    // Something must already be in the world, so that the checks at the end can tell an
    // undisturbed world from one that was emptied.
    world.CreateObject("Existing");
    size_t before = world.ObjectCount();
    try {
        // Either step may refuse. The table does not say which one does, so both stand inside the
        // try and an entry passes wherever its error is thrown.
        SceneModel m = loader.ParseScene(bad.text, "bad.json");
        loader.Build(m, world);
        // FAIL also returns from the test, so an accepted scene is reported once and the checks
        // below do not run on it.
        FAIL() << "accepted";
    } catch (const SceneLoadError& e) {
        const SceneError& err = e.error();
        // Searches for the name instead of comparing it, so folders in front of it do not matter.
        // The pointer on the next line must match exactly.
        EXPECT_NE(err.file.find(bad.file), std::string::npos) << err.ToString();
        EXPECT_EQ(err.pointer, bad.pointer) << err.ToString();
        EXPECT_NE(err.message.find(bad.message), std::string::npos) << err.ToString();
        // One message that says all three.
        EXPECT_NE(std::string(e.what()).find(bad.pointer), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(bad.file), std::string::npos);
        // When the fault sits in a prefab, the error's file is the prefab, and the context must
        // still lead back to the scene that pulled it in.
        if (bad.file != "bad.json") {
            EXPECT_NE(err.context.find("bad.json"), std::string::npos) << err.ToString();
        }
    }
    EXPECT_EQ(world.ObjectCount(), before);
    // No lifecycle callback may have run for objects of the refused scene. Calls().front() is
    // evaluated only when the check fails, so it is not reached on an empty log.
    EXPECT_TRUE(Calls().empty()) << Calls().front();
    // The world is usable after the refusal.
    EXPECT_NE(world.Find("Existing"), nullptr);
    // A tick runs over the whole world, so anything left behind half built would have its turn
    // here.
    world.Tick();
}

// The last argument turns an entry's name into the test's suffix, so a failure reads as
// Table/SceneLoaderRefusal with the entry's name at the end instead of a number.
INSTANTIATE_TEST_SUITE_P(Table, SceneLoaderRefusal, ::testing::ValuesIn(BadScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

// A syntax error has no JSON pointer to give, so it is placed by line and column, both counted
// from 1.
TEST_F(SceneLoaderTest, MalformedFileGivesLineAndColumn) {
    try {
        loader.ParseScene("// comment\n{\"objects\": [\n  {\"name\": \"A\",}\n]}", "bad.json");
        FAIL();
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.error().line, 3);
        EXPECT_EQ(e.error().column, 16);
        EXPECT_NE(std::string(e.what()).find("bad.json:3:16"), std::string::npos) << e.what();
    }
}

// A file that is not there is reported with the same exception type as a faulty one, so callers
// need only one handler.
TEST_F(SceneLoaderTest, MissingSceneFileIsNamed) {
    try {
        loader.ReadScene("Nope.json");
        FAIL();
    } catch (const SceneLoadError& e) {
        EXPECT_NE(e.error().file.find("Nope.json"), std::string::npos);
        EXPECT_EQ(e.error().message, "no such file");
    }
    // Scene names are confined to the scenes folder: one that climbs out of it and one that is
    // absolute are both refused.
    EXPECT_THROW(loader.ReadScene("../build.json"), SceneLoadError);
    EXPECT_THROW(loader.ReadScene("/etc/passwd"), SceneLoadError);
}

// Check is handed the world, yet it must leave no objects in it and trigger no callbacks, so a
// scene can be tested without being loaded.
TEST_F(SceneLoaderTest, CheckLeavesNothingAndCallsNothing) {
    SceneModel m = loader.ReadScene("Fixture.json");
    loader.Check(m, world);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(Calls().empty());
}

// ---- kept parses ---------------------------------------------------------------------------------

// A content folder of its own, rewritten by the test: a scene with a Probe of its own and an
// instance of a prefab that has one.
class SceneKeepingTest : public SceneLoaderTest {
protected:
    // The folder name joins the process id and the test's name, so tests running at the same time
    // do not share files. Both files are written before the loader is made on the folder.
    void SetUp() override {
        SceneLoaderTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("cabinora-keep-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // In parameterized tests the name contains a slash, as in "IsReadAgain/scene", which adds
        // a folder level. create_directories makes the missing parents too.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        Write("scenes/S.json", Scene(1));
        Write("prefabs/P.json", Prefab(1));
        own = std::make_unique<SceneLoader>(dir);
    }
    // The loader goes before the folder it reads from, and the base class cleans up last, in the
    // reverse order of SetUp.
    void TearDown() override {
        own.reset();
        std::filesystem::remove_all(dir);
        SceneLoaderTest::TearDown();
    }

public:
    // A holds its own count, while B gets its count from the prefab, so the two numbers show which
    // file a build used. Public and static because the parameter lists outside the class call it.
    // A one-digit count keeps the length of the text constant.
    static std::string Scene(int count) {
        return R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": )" +
               std::to_string(count) + R"(}}]}, {"prefab": "P", "name": "B"}]})";
    }
    static std::string Prefab(int count) {
        return R"({"name": "P", "components": [{"type": "Probe", "fields": {"count": )" +
               std::to_string(count) + "}}]}";
    }

protected:
    // The stream is a temporary, so it is flushed and closed at the end of the statement. The
    // loader can then read the complete text as soon as this returns.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative, std::ios::binary | std::ios::trunc) << text;
    }
    // The counts of A's and B's Probes as the scene builds now.
    std::pair<int, int> Counts() {
        // Without unloading first, a second call would find the A and B of the earlier build,
        // since the bare names mean the first of their kind.
        world.UnloadSceneObjects();
        own->Load("S.json", world);
        Probe* a = ProbeAt("A");
        Probe* b = ProbeAt("B");
        // -1 stands for a missing Probe, which no count written by these tests equals.
        return {a ? a->count : -1, b ? b->count : -1};
    }

    std::filesystem::path dir;
    // Held by pointer because the loader can only be made once SetUp has worked out the folder.
    std::unique_ptr<SceneLoader> own;
};

// Comparing the returned handles tells a kept model from an equal one parsed again.
TEST_F(SceneKeepingTest, AnUnchangedSceneIsParsedOnce) {
    auto first = own->Scene("S.json");
    EXPECT_EQ(own->Scene("S.json"), first);
    EXPECT_EQ(own->cache().FileCount(), 2u);  // the scene and its prefab
    // Copies of a loader (the scene manager keeps one) share what it kept.
    SceneLoader copy = *own;
    EXPECT_EQ(copy.Scene("S.json"), first);
    // Building from the kept model must still give the values in the files, not just hand back the
    // same handle.
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
}

// Each file rewritten at once with text of the same length: no clock or size tells it apart.
struct Rewrite {
    const char* name;
    // Relative to the test's folder, in the form Write takes. It is also the text that a refusal's
    // file name must contain.
    const char* file;
    std::string text;
    std::pair<int, int> counts;  // after the rewrite; {0, 0}: refused
    const char* error = "";
};

void PrintTo(const Rewrite& r, std::ostream* os) {
    *os << r.name;
}

class SceneRewrite : public SceneKeepingTest, public ::testing::WithParamInterface<Rewrite> {};

// Loads once to fill the cache, rewrites one file, and expects the next request to notice. Entries
// marked as refused take the first branch and return from it.
TEST_P(SceneRewrite, IsReadAgain) {
    const Rewrite& r = GetParam();
    ASSERT_EQ(Counts(), std::make_pair(1, 1));
    auto kept = own->Scene("S.json");
    Write(r.file, r.text);
    if (r.counts.first == 0) {
        try {
            own->Scene("S.json");
            FAIL() << "the broken file was not read again";
        } catch (const SceneLoadError& e) {
            // The scene is what was asked for, but the error must name the file that is broken,
            // which for one entry is the prefab.
            EXPECT_NE(e.error().file.find(r.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
        }
        // Mended again, it loads as before.
        Write(r.file, std::string(r.file) == "scenes/S.json" ? Scene(1) : Prefab(1));
        // A failed read must not be remembered: once the text is mended, the same loader builds
        // the first counts again.
        EXPECT_EQ(Counts(), std::make_pair(1, 1));
        return;
    }
    // The handle must change even when only the prefab was rewritten, because the scene's model
    // depends on the prefab too.
    EXPECT_NE(own->Scene("S.json"), kept);
    EXPECT_EQ(Counts(), r.counts);
}

// The broken texts keep their length as well. The scene has its opening '{' replaced by '[', and
// the prefab loses its first character and gains a '}' at the end.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneRewrite,
    ::testing::Values(Rewrite{"scene", "scenes/S.json", SceneKeepingTest::Scene(7), {7, 1}},
                      Rewrite{"prefab", "prefabs/P.json", SceneKeepingTest::Prefab(7), {1, 7}},
                      Rewrite{"scene_broken",
                              "scenes/S.json",
                              "[" + SceneKeepingTest::Scene(1).substr(1),
                              {0, 0},
                              "malformed JSON"},
                      Rewrite{"prefab_broken",
                              "prefabs/P.json",
                              SceneKeepingTest::Prefab(1).substr(1) + "}",
                              {0, 0},
                              "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene file itself is unchanged here, so a kept model may be reused only after its prefabs
// have been looked at again.
TEST_F(SceneKeepingTest, APrefabThatWentAwayIsMissedByName) {
    own->Scene("S.json");
    std::filesystem::remove(dir / "prefabs/P.json");
    try {
        own->Scene("S.json");
        FAIL() << "the kept model was used";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(e.error().message.find("no prefab \"P\""), std::string::npos) << e.what();
    }
}

}  // namespace
