/*
 * Exercises the automation protocol at two levels. The AutomationProtocol tests build a Harness in
 * the test's own process, send requests to the Fixture or Automation scene and compare the
 * replies, at times reading cab::Input, the SettingsStore or the Clock directly to see the same
 * state from inside. The AutomationProgram tests start the built program and judge its replies,
 * events and exit code. Within a test each request works on what the earlier ones left, so their
 * order matters, and time is counted in ticks of 1/60 s.
 */
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "AutomationHarness.h"
#include "GameProcess.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/services/Services.h"
#include "support/SceneTestTypes.h"

using cab::Json;
using e2e::Harness;

namespace {

// An empty `component` is left out of the request, which then reads the object's own fields, such
// as activeSelf. An empty `field` is still sent and asks for the whole component.
Json Get(const std::string& path, const std::string& component, const std::string& field) {
    Json j{{"cmd", "get"}, {"path", path}, {"field", field}};
    if (!component.empty()) j["component"] = component;
    return j;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- in process: every command against the fixture scene ----------------------------------------

TEST(AutomationProtocol, GetReadsThroughReferencesListsAndRecords) {
    Harness h("Fixture");
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "count")), 42);
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "mood")), "Angry");
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "v3")), Json::parse("[1.0, 2.0, 3.0]"));
    // "other" is a reference to the Probe on Cabin/Row#1/Seat#1, so the path goes on into that
    // second object's fields.
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "other.label")), "row 1, seat 1");
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "orders.1.FoodId")), 2);
    // List positions count from 0: this is the second note of the second order.
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "orders.1.notes.1")), "b");
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "order.notes")), Json::parse(R"(["no ice"])"));
    // A reference to an object is written with a null component, while "other" below, a reference
    // to a component, names its type. The two forms tell a reader which kind the field holds.
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "target")),
              Json::parse(R"({"path": "Cabin/Row#1/Seat#1", "component": null})"));
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "other")),
              Json::parse(R"({"path": "Cabin/Row#1/Seat#1", "component": "Probe"})"));
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "picture")), "Pictures/filledstar");
    // A computed property, through a reference.
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "other.pokeCount")), 0);
    // Transform: world and local position.
    Json world = h.Value(Get("Cabin/Row#1/Seat#1", "Transform", "position"));
    // Stops the test here if the reply is no array, since the lines below index into it.
    ASSERT_TRUE(world.is_array());
    EXPECT_NEAR(world[0].get<double>(), 1.0, 1e-4);
    EXPECT_NEAR(world[2].get<double>(), 1.0, 1e-4);
    EXPECT_EQ(h.Value(Get("Cabin/Row#1/Seat#1", "Transform", "localPosition")),
              Json::parse("[1.0, 0.0, 0.0]"));
    // The object's own fields, and a whole component.
    EXPECT_EQ(h.Value(Get("Templates", "", "activeSelf")), false);
    // The empty field name returns the component as one object, keyed by field name.
    Json all = h.Value(Get("Everything", "BoxCollider", ""));
    EXPECT_EQ(all["enabled"], false);
    EXPECT_EQ(all["isTrigger"], true);
    // Persistent and prefab objects by path, siblings by number.
    EXPECT_EQ(h.Value(Get("Passenger#1", "Probe", "count")), 2);
}

// Each message has to name the part that failed, not just refuse the request. For a path that is
// the deepest object found and the child it lacks: "Cabin/Row#1" exists, "Nope" does not.
TEST(AutomationProtocol, MissingThingsAreNamed) {
    Harness h("Fixture");
    EXPECT_TRUE(Contains(h.Error(Get("Cabin/Row#1/Nope", "Probe", "count")),
                         "\"Cabin/Row#1\" has no child \"Nope\""));
    EXPECT_TRUE(Contains(h.Error(Get("Nowhere", "Probe", "count")), "no root object \"Nowhere\""));
    EXPECT_TRUE(Contains(h.Error(Get("Cabin", "Probe", "count")), "\"Cabin\" has no Probe component"));
    // A type name that isn't registered gets a different message from a known type the object
    // lacks, as in the line above, so a typing mistake can be told from a wrong object.
    EXPECT_TRUE(Contains(h.Error(Get("Cabin", "Prob", "count")), "unknown type \"Prob\""));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "cuont")), "Probe has no field \"cuont\""));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "orders.7.FoodId")), "index 7 is out of range"));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "orders.x")), "\"x\" is not an index"));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "order.nope")), "has no field \"nope\""));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "count.x")), "is a int"));
    EXPECT_TRUE(Contains(h.Error(Get("Everything", "Probe", "other..label")), "empty part"));
    EXPECT_TRUE(Contains(
        h.Error(Json{{"cmd", "call"}, {"path", "Everything"}, {"component", "Probe"}, {"method", "Poek"}}),
        "Probe has no method \"Poek\""));
    EXPECT_TRUE(Contains(
        h.Error(
            Json{{"cmd", "call"}, {"path", "Everything"}, {"component", "Probe"}, {"method", "PokeWith"}}),
        "needs an argument (a string)"));
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "Nope"}}),
                         "ConstantClass has no static field \"Nope\""));
    // A misspelt request key is an error of its own. Were it ignored, the request would look like
    // a get with no field.
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "get"}, {"path", "Everything"}, {"feild", "x"}}),
                         "unknown key \"feild\""));
}

TEST(AutomationProtocol, SetWritesValuesAndReferences) {
    Harness h("Fixture");
    // Builds a set request on the Probe of "Everything"; the replies below carry the field's value
    // after the write.
    auto set = [](std::string field, Json value) {
        return Json{{"cmd", "set"},
                    {"path", "Everything"},
                    {"component", "Probe"},
                    {"field", field},
                    {"value", value}};
    };
    EXPECT_EQ(h.Value(set("count", 5)), 5);
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "count")), 5);
    EXPECT_EQ(h.Value(set("list.1", 9)), 9);
    // Position 1 alone has changed: the 3 before it and the 4 after it are kept.
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "list")), Json::parse("[3, 9, 4]"));
    EXPECT_EQ(h.Value(set("orders.0.FoodId", 12)), 12);
    EXPECT_EQ(h.Value(set("other.label", "renamed")), "renamed");
    // Reads the label from the seat itself, which shows that the write through "other" reached the
    // referenced object and not a copy.
    EXPECT_EQ(h.Value(Get("Cabin/Row#1/Seat#1", "Probe", "label")), "renamed");
    EXPECT_EQ(h.Value(set("target", "Passenger#1/Bubble")),
              Json::parse(R"({"path": "Passenger#1/Bubble", "component": null})"));
    // Null clears a reference, and the reply is then null instead of a path and component pair.
    EXPECT_EQ(h.Value(set("target", nullptr)), nullptr);
    EXPECT_TRUE(Contains(h.Error(set("mood", "Happy")), "unknown value \"Happy\""));
    EXPECT_TRUE(Contains(h.Error(set("count", "many")), "expected an integer"));
    // A reference to a component can be given as an object's path, but that object must carry the
    // type the field holds; Cabin has no Probe.
    EXPECT_TRUE(Contains(h.Error(set("other", "Cabin")), "\"Cabin\" has no Probe component"));
    EXPECT_TRUE(Contains(h.Error(set("pokeCount", 3)), "read-only"));
    // Objects' own fields: activeSelf runs the lifecycle as SetActive does.
    EXPECT_EQ(h.Value(Json{{"cmd", "set"}, {"path", "Templates"}, {"field", "activeSelf"}, {"value", true}}),
              true);
    // The child is read here, not Templates itself: activeInHierarchy depends on the parents too,
    // so it turns true once the inactive parent is switched on.
    EXPECT_EQ(h.Value(Get("Templates/Row Template", "", "activeInHierarchy")), true);
}

TEST(AutomationProtocol, CallAndInvokeByNameOnGameTime) {
    Harness h("Fixture");
    Json poke{{"cmd", "call"},
              {"path", "Everything"},
              {"component", "Probe"},
              {"method", "PokeWith"},
              {"arg", "hi"}};
    // A call to a method that returns nothing still succeeds, with null as its value; the effect
    // has to be read from a field afterwards.
    EXPECT_EQ(h.Value(poke), nullptr);
    EXPECT_EQ(h.Value(Get("Everything", "Probe", "lastArg")), "hi");
    // A method that schedules another by name: it fires after one second of game time.
    EXPECT_EQ(h.Value(Json{{"cmd", "call"},
                           {"path", "Passenger"},
                           {"component", "Probe"},
                           {"method", "PokeLater"},
                           {"args", {1.0}}}),
              nullptr);
    // One second is 60 ticks, so after 59 (about 0.983 s) the call must not have fired. The single
    // tick below completes the second, which pins the delay to the exact tick.
    h.Send(Json{{"cmd", "tick"}, {"n", 59}});
    EXPECT_EQ(h.Value(Get("Passenger", "Probe", "pokeCount")), 0);
    h.Send(Json{{"cmd", "tick"}, {"n", 1}});
    EXPECT_EQ(h.Value(Get("Passenger", "Probe", "pokeCount")), 1);
    // The protocol's own delayed call, repeating.
    h.Send(Json{{"cmd", "invoke"},
                {"path", "Vip"},
                {"component", "Probe"},
                {"method", "Poke"},
                {"delay", 0.5},
                {"repeat", 0.5}});
    h.Send(Json{{"cmd", "tick"}, {"n", 120}});
    // 120 ticks are 2 s. With a first delay of 0.5 s and a repeat of 0.5 s the calls fall at 0.5,
    // 1.0, 1.5 and 2.0 s, so the one due on the last tick is counted as well.
    EXPECT_EQ(h.Value(Get("Vip", "Probe", "pokeCount")), 4);
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "invoke"},
                                      {"path", "Vip"},
                                      {"component", "Probe"},
                                      {"method", "PokeWith"},
                                      {"delay", 1}}),
                         "delayed calls take none"));
    // A bound event's own method on the object: SetActive.
    EXPECT_EQ(h.Value(Json{{"cmd", "call"}, {"path", "Cabin"}, {"method", "SetActive"}, {"arg", false}}),
              nullptr);
    EXPECT_EQ(h.Value(Get("Cabin", "", "activeSelf")), false);
}

TEST(AutomationProtocol, ShapesOfSceneTickTreeAndFind) {
    Harness h("Fixture");
    Json scene = h.Send(Json{{"cmd", "scene"}});
    // Compares the whole reply, so an added or renamed key fails too. It comes before the first
    // tick request, hence tick 0.
    EXPECT_EQ(scene, Json::parse(R"({"ok": true, "name": "Fixture", "index": 3, "tick": 0})"));
    Json tick = h.Send(Json{{"cmd", "tick"}, {"n", 30}});
    EXPECT_EQ(tick["tick"], 30);
    // 30 ticks at 1/60 s each. The scaled and unscaled times agree here because nothing in this
    // test changes the time scale.
    EXPECT_NEAR(tick["time"].get<double>(), 0.5, 1e-5);
    EXPECT_NEAR(tick["unscaledTime"].get<double>(), 0.5, 1e-5);

    Json node = h.Value(Json{{"cmd", "tree"}, {"path", "Passenger#1"}});
    for (const char* key :
         {"name", "path", "tag", "active", "activeInHierarchy", "components", "position", "children"})
        EXPECT_TRUE(node.contains(key)) << key;
    EXPECT_EQ(node["path"], "Passenger#1");
    EXPECT_EQ(node["components"], Json::parse(R"(["Transform", "Probe"])"));
    EXPECT_EQ(node["position"], Json::parse("[0.0, 0.0, 6.0]"));
    EXPECT_EQ(node["children"][0]["path"], "Passenger#1/Bubble");
    EXPECT_EQ(node["children"][0]["activeInHierarchy"], false);
    Json whole = h.Value(Json{{"cmd", "tree"}, {"depth", 1}});
    // The scene's seven roots, then the game's persistent objects (ad facade, analytics, remote values,
    // the save status notice).
    EXPECT_EQ(whole["children"].size(), 11u);
    // Depth 1 lists the roots but not what lies below them, though a root such as Passenger has a
    // child. The key is still there, as an empty array.
    EXPECT_TRUE(whole["children"][0]["children"].empty());

    Json found = h.Send(Json{{"cmd", "find"}, {"component", "Probe"}, {"tag", "Passenger"}});
    // The array comparison makes the order count as well as the members. The first sibling of a
    // name has no number and the second is "#1", counted separately under each parent.
    EXPECT_EQ(found["paths"],
              Json::parse(R"(["Passenger", "Passenger#1", "Vip", "Row/Passenger", "Row/Passenger#1"])"));
    Json hidden = h.Send(Json{{"cmd", "find"}, {"name", "Row Template"}, {"inactive", true}});
    EXPECT_EQ(hidden["paths"], Json::parse(R"(["Templates/Row Template"])"));
    // The same search without "inactive" finds nothing, because the template sits below the
    // inactive Templates object. An empty result is a normal reply, not an error.
    EXPECT_TRUE(h.Send(Json{{"cmd", "find"}, {"name", "Row Template"}})["paths"].empty());
}

TEST(AutomationProtocol, ClicksArePressesAPlayerCouldMake) {
    Harness h("Automation");
    // The button's own handlers do the work: the label changes and the panel is hidden. That is
    // why the same click is refused as inactive a few lines below.
    EXPECT_EQ(h.Value(Json{{"cmd", "click"}, {"path", "Canvas/Panel/Close"}}), true);
    EXPECT_EQ(h.Value(Get("Canvas/Label", "Text", "text")), "clicked");
    EXPECT_EQ(h.Value(Get("Canvas/Panel", "", "activeSelf")), false);
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "click"}, {"path", "Canvas/Panel/Close"}}), "is inactive"));
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "click"}, {"path", "Canvas/Locked"}}), "not interactable"));
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "click"}, {"path", "Canvas/Hidden"}}), "is inactive"));
    // An object that exists and is active can still be refused when it has nothing that takes a
    // click.
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "click"}, {"path", "Cart"}}), "nothing to click"));
    EXPECT_EQ(h.Value(Get("Canvas/Label", "Text", "text")), "clicked");
    // The image's fill is a computed property, written through its setter (clamped).
    EXPECT_EQ(h.Value(Json{{"cmd", "set"},
                           {"path", "Canvas/Meter"},
                           {"component", "Image"},
                           {"field", "fillAmount"},
                           {"value", 3}}),
              1.0);
}

TEST(AutomationProtocol, InputMoveSettingsStaticsAndClock) {
    Harness h("Automation");
    EXPECT_EQ(h.Value(Json{{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0.5}}), 0.5);
    // Read from cab::Input as a component would read it, so the value has passed through the
    // protocol into the game's input state.
    EXPECT_FLOAT_EQ(cab::Input::GetAxis("Horizontal"), 0.5f);

    h.Send(Json{{"cmd", "tap"}, {"x", 640}, {"y", 360}});
    // The press is already visible before any tick has run, both as mouse button 0 and as one
    // touch. After the two ticks below both are gone again.
    EXPECT_TRUE(cab::Input::GetMouseButton(0));
    EXPECT_EQ(cab::Input::touchCount(), 1);
    h.Send(Json{{"cmd", "tick"}});
    h.Send(Json{{"cmd", "tick"}});
    EXPECT_FALSE(cab::Input::GetMouseButton(0));
    EXPECT_EQ(cab::Input::touchCount(), 0);
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "tap"}, {"x", 5000}, {"y", 10}}), "off the 1280 x 720 screen"));
    EXPECT_TRUE(
        Contains(h.Error(Json{{"cmd", "touch"}, {"phase", "Wiggle"}, {"x", 1}, {"y", 1}}), "unknown value"));
    EXPECT_EQ(h.Value(Json{{"cmd", "touch"}, {"finger", 2}, {"phase", "Began"}, {"x", 10}, {"y", 10}}), 1);

    EXPECT_EQ(h.Value(Json{{"cmd", "move"}, {"path", "Cart"}, {"position", {1, 2, 3}}}),
              Json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(h.Value(Get("Cart", "Transform", "position")), Json::parse("[1.0, 2.0, 3.0]"));

    // The key has to be absent for this read and the next, so both come before the write. Without
    // a default an absent key reads as null, not as 0.
    EXPECT_EQ(h.Value(Json{{"cmd", "settings"}, {"key", "e2e.key"}}), nullptr);
    EXPECT_EQ(h.Value(Json{{"cmd", "settings"}, {"key", "e2e.key"}, {"default", 4}}), 4);
    EXPECT_EQ(h.Value(Json{{"cmd", "settings"}, {"key", "e2e.key"}, {"value", 7}}), 7);
    // Reads the store directly, to show that the request wrote to the one the game uses.
    EXPECT_EQ(cab::SettingsStore::GetInt("e2e.key"), 7);
    EXPECT_TRUE(
        Contains(h.Error(Json{{"cmd", "settings"}, {"key", "e2e.key"}, {"value", 1e12}}), "must be from"));

    EXPECT_EQ(
        h.Value(Json{{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "LevelNumber"}, {"value", 3}}),
        3);
    EXPECT_EQ(h.Value(Json{{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "LevelNumber"}}), 3);
    // A static field belongs to the process, not to this Harness. Left at 3, it could carry over
    // into a test that runs later.
    EXPECT_EQ(
        h.Value(Json{{"cmd", "static"}, {"class", "ConstantClass"}, {"field", "LevelNumber"}, {"value", 0}}),
        0);

    // The wall clock moves 1/60 s a tick and by "clock advance", never by itself.
    double t0 = h.Value(Json{{"cmd", "clock"}}).get<double>();
    h.Send(Json{{"cmd", "tick"}, {"n", 60}});
    double t1 = h.Value(Json{{"cmd", "clock"}, {"advance", 10}}).get<double>();
    // The 60 ticks add 1 s and the advance adds 10 s, 11 s in all. The reply to the advance
    // already includes it, so t1 needs no further read.
    EXPECT_NEAR(t1 - t0, 11.0, 1e-3);
    EXPECT_DOUBLE_EQ(cab::Clock::Get().Now(), t1);
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "clock"}, {"advance", -1}}), "only moves forward"));
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "screenshot"}}), "no window"));
}

// The services answer on threads of their own; on the manual clock a tick waits for what they
// have due, so a callback that is slow to run (a loaded machine's thread waiting for its turn)
// has still been delivered by the tick it is due at, and never drifts into a later one.
TEST(AutomationProtocol, ATickDeliversWhatTheServicesHaveDueBeforeItEnds) {
    std::atomic<bool> started{false}, failed{false};  // outlive the services, whose callbacks set them
    Harness h("Automation");
    using cab::services::AdFormat;
    auto& ads = cab::services::Services::Instance().GetAdMediation();
    // Sleeps before it sets the flag, so a tick that didn't wait for the callback would return
    // while the flag is still false.
    auto slowly = [](std::atomic<bool>& flag) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        flag = true;
    };
    ads.Initialize([&](const cab::services::SdkConfiguration&) { slowly(started); });
    // Rounds the delay up to whole ticks, since it may end between two, and adds one more. A delay
    // of 0.51 s would give ceil(30.6) + 1 = 32 ticks.
    const int due = static_cast<int>(std::ceil(ads.Settings().initDelay * 60)) + 1;
    h.Send(Json{{"cmd", "tick"}, {"n", due}});
    EXPECT_TRUE(started) << "the start-up callback, due by tick " << due;
    // A callback posted to run at once (a refused load's report), which its thread may already be
    // running when the tick starts, is waited for as well.
    ads.Events(AdFormat::Rewarded).loadFailed.Add([&](const std::string&, const cab::services::AdError&) {
        slowly(failed);
    });
    ads.LoadAd(AdFormat::Rewarded, "");
    // A single tick, 1/60 s of game time, against a callback that takes 300 ms of real time: the
    // flag can be set in time if the tick waits for the callback.
    h.Send(Json{{"cmd", "tick"}});
    EXPECT_TRUE(failed) << "the refused load's report is there by the next tick";
}

TEST(AutomationProtocol, LoadKeepsTheSceneWhenTheFileIsRefused) {
    Harness h("Automation");
    std::string error = h.Error(Json{{"cmd", "load"}, {"scene", "Broken"}});
    // The message gives the file and the path of the bad value inside it, which is enough to find
    // the field in the scene's JSON.
    EXPECT_TRUE(Contains(error, "Broken.json /objects/1/components/0/fields/worldCamera")) << error;
    EXPECT_EQ(h.Send(Json{{"cmd", "scene"}})["name"], "Automation");
    // The label still has its text from before the failed load, so the old scene's objects are
    // still in place and not just its name.
    EXPECT_EQ(h.Value(Get("Canvas/Label", "Text", "text")), "ready");
    EXPECT_TRUE(Contains(h.Error(Json{{"cmd", "load"}, {"scene", "Nope"}}), "no scene \"Nope\""));
    // A scene may also be given by its index; 3 is the Fixture scene's, as its "scene" reply
    // shows.
    Json loaded = h.Send(Json{{"cmd", "load"}, {"scene", 3}});
    EXPECT_EQ(loaded["name"], "Fixture");
    EXPECT_EQ(loaded["index"], 3);
}

TEST(AutomationProtocol, EveryResponseIsOneJsonLineEvenForBadInput) {
    Harness h("Automation");
    // Raw text goes through the string overload of Send, because a Json object can't hold a broken
    // request. That overload also checks that each reply is one line with a boolean "ok", and a
    // string "error" on a refusal.
    EXPECT_TRUE(Contains(h.Send(std::string("{\"cmd\": ")).value("error", ""), "malformed request"));
    EXPECT_TRUE(Contains(h.Send(std::string("[1]")).value("error", ""), "a request is a JSON object"));
    EXPECT_TRUE(Contains(h.Send(std::string("{}")).value("error", ""), "needs \"cmd\""));
    EXPECT_TRUE(
        Contains(h.Send(std::string("{\"cmd\": \"fly\"}")).value("error", ""), "unknown command \"fly\""));
    EXPECT_TRUE(
        Contains(h.Send(std::string("{\"cmd\": \"tick\", \"n\": -1}")).value("error", ""), "must be from 0"));
    // 1e300 is a valid number for the parser and fails the range check. 1e999 below doesn't fit a
    // double, so parsing itself fails and the message is a different one.
    EXPECT_TRUE(Contains(h.Send(std::string("{\"cmd\": \"tick\", \"n\": 1e300}")).value("error", ""),
                         "must be from 0"));
    EXPECT_TRUE(Contains(h.Send(std::string("{\"cmd\": \"tick\", \"n\": 1e999}")).value("error", ""),
                         "malformed request"));
    EXPECT_TRUE(
        Contains(h.Send(std::string("{\"cmd\": \"tick\", \"n\": 1.5}")).value("error", ""), "whole number"));
    // The id comes back, on errors too.
    EXPECT_EQ(h.Send(std::string(R"({"id": 7, "cmd": "scene"})"))["id"], 7);
    EXPECT_EQ(h.Send(std::string(R"({"id": "x", "cmd": "nope"})"))["id"], "x");
    // A line may end in a carriage return, which JSON counts as white space. The reply's tick is
    // 1, so the refused tick requests above moved nothing.
    EXPECT_EQ(h.Send(std::string("{\"cmd\": \"tick\"}\r"))["tick"], 1);
    EXPECT_TRUE(Contains(h.Send(std::string(R"({"cmd": "gamepad", "plug": "Pad"})")).value("error", ""),
                         "no window"));
    // An exact count, to be changed when the help list gains or loses an entry.
    EXPECT_EQ(h.Value(Json{{"cmd", "help"}}).size(), 23u);
}

// ---- the program ---------------------------------------------------------------------------------

std::string WriteScript(const std::string& name, const std::vector<std::string>& lines) {
    // TempDir empties the folder, so two scripts in use at once need different names. The stream
    // closes when the function returns, which puts the lines on disk before the program starts.
    std::string path = e2e::TempDir("script-" + name) + "/requests.jsonl";
    std::ofstream f(path);
    for (auto& l : lines) f << l << "\n";
    return path;
}

std::vector<Json> Responses(const e2e::ProgramResult& r) {
    std::vector<Json> out;
    for (auto& line : r.out) {
        // Parses without exceptions, so a bad line is reported as a failure and skipped. Event
        // lines are dropped too, which lets a test find a reply by its request's position.
        Json j = Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (!j.is_discarded() && !j.contains("event")) out.push_back(j);
    }
    return out;
}

std::vector<std::string> BaseArgs(const std::string& name) {
    // Tests rely on the order: "--headless" stays first, where one test removes it, and the
    // scene's name stays last, where another replaces it through args.back(). The data folder is
    // emptied each time this is called.
    return {"--headless", "--content", CABINORA_TEST_DATA, "--data-dir", e2e::TempDir("data-" + name),
            "--seed",     "7",         "--scene",          "Automation"};
}

TEST(AutomationProgram, ButtonsInvokeAndBadLinesThroughTheBinary) {
    // Sixteen lines give 14 replies: the comment gets none and neither does the request after
    // "quit". The bad line does get one, so the replies are numbered from 0 with just the comment
    // left out.
    std::string script = WriteScript(
        "main",
        {
            R"({"cmd": "scene"})",
            "# a comment line gets no response",
            R"({"cmd": "invoke", "path": "Canvas/Panel/Close", "component": "Button", "method": "Click", "delay": 1})",
            R"({"cmd": "tick", "n": 59})",
            R"({"cmd": "get", "path": "Canvas/Label", "component": "Text", "field": "text"})",
            R"({"cmd": "tick"})",
            R"({"cmd": "get", "path": "Canvas/Label", "component": "Text", "field": "text"})",
            R"({"cmd": "get", "path": "Canvas/Panel", "field": "activeSelf"})",
            "this is not json",
            R"({"cmd": "click", "path": "Canvas/Locked"})",
            R"({"cmd": "set", "path": "Canvas/Label", "component": "Text", "field": "text", "value": "again"})",
            R"({"cmd": "set", "path": "Canvas/Panel", "field": "activeSelf", "value": true})",
            R"({"cmd": "click", "path": "Canvas/Panel/Close"})",
            R"({"cmd": "get", "path": "Canvas/Label", "component": "Text", "field": "text"})",
            R"({"cmd": "quit"})",
            R"({"cmd": "scene"})",
        });
    auto args = BaseArgs("main");
    args.insert(args.end(), {"--script", script, "--quiet-events"});
    e2e::ProgramResult r = e2e::RunCabinora(args);
    // Refused and malformed requests don't change the exit code; a script that reaches "quit" ends
    // with 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> res = Responses(r);
    // An assertion, because the fixed positions below would be out of bounds in a shorter list.
    ASSERT_EQ(res.size(), 14u) << r.err;
    EXPECT_EQ(res.size(), r.out.size());  // events went to standard error
    EXPECT_EQ(res[0]["name"], "Automation");
    EXPECT_EQ(res[1], Json::parse(R"({"ok": true})"));
    EXPECT_EQ(res[3]["value"], "ready");    // 59 ticks: not yet
    EXPECT_EQ(res[5]["value"], "clicked");  // the 60th tick: one second of game time
    EXPECT_EQ(res[6]["value"], false);
    EXPECT_EQ(res[7]["ok"], false);  // the bad line
    EXPECT_TRUE(Contains(res[7]["error"], "malformed request"));
    EXPECT_EQ(res[8]["ok"], false);
    EXPECT_TRUE(Contains(res[8]["error"], "not interactable"));
    EXPECT_EQ(res[11]["value"], true);
    // The label was set to "again" and the panel switched back on before this click, so "clicked"
    // can't be left over from the invoked one.
    EXPECT_EQ(res[12]["value"], "clicked");
    EXPECT_EQ(res[13], Json::parse(R"({"ok": true})"));  // quit; nothing after it is answered
}

TEST(AutomationProgram, EventsGoToStandardOutputUnlessQuiet) {
    // The refused load yields an error event besides its reply, and the scene request after it
    // shows that the program carries on with the old scene.
    std::string script =
        WriteScript("events", {R"({"cmd": "load", "scene": "Broken"})", R"({"cmd": "scene"})"});
    auto args = BaseArgs("events");
    args.insert(args.end(), {"--script", script});
    e2e::ProgramResult r = e2e::RunCabinora(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    bool sawError = false;
    for (auto& line : r.out) {
        // Every line on standard output has to be JSON, events included; any other text makes this
        // parse throw and fails the test.
        Json j = Json::parse(line);
        if (j.contains("event") && j["event"].value("level", "") == "error" &&
            Contains(j["event"].value("text", ""), "Broken.json /objects/1"))
            sawError = true;
    }
    EXPECT_TRUE(sawError);
    auto res = Responses(r);
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0]["ok"], false);
    EXPECT_EQ(res[1]["name"], "Automation");

    args.push_back("--quiet-events");
    r = e2e::RunCabinora(args);
    // With the option on, filtering out events removes nothing, so the two counts agree. The
    // events themselves are looked for on standard error.
    EXPECT_EQ(Responses(r).size(), r.out.size());
    EXPECT_TRUE(Contains(r.err, "{\"event\":"));
}

// The program links none of the window's libraries: headless runs (the simulator's and replays'
// alike) never load SDL, OpenGL or Dear ImGui, nor the window's own library.
TEST(AutomationProgram, HeadlessLoadsNoWindowLibrary) {
    auto args = BaseArgs("libraries");
    args.erase(args.begin());  // GameProcess passes --headless itself
    gameflight::GameProcess game(args, e2e::TempDir("libraries") + "/stderr.txt");
    ASSERT_TRUE(game.running());
    // A reply to a request shows that the program has finished starting up, so the libraries it
    // loads by then are in the map read below.
    ASSERT_EQ(game.Send(Json{{"cmd", "tick"}})["ok"], true);
    std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
    std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    // Guards the checks that follow: they look for names that must be absent, and an empty or
    // unreadable map would pass them all.
    ASSERT_TRUE(Contains(all, "libstdc++")) << "the process's map was not read";
    for (const char* library :
         {"libSDL2", "libepoxy", "libGL", "libimgui", "libasound", "libX11", "cabinora-window"})
        EXPECT_FALSE(Contains(all, library)) << library << " is loaded";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(AutomationProgram, StartUpFailuresExitWithAMessage) {
    auto args = BaseArgs("start");
    args.back() = "Nope";
    e2e::ProgramResult r = e2e::RunCabinora(args);
    // A failure before the first request exits with 2, unlike a refused load in a running program,
    // which is answered and leaves the exit code at 0.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "no scene \"Nope\"")) << r.err;

    args.back() = "Broken";
    r = e2e::RunCabinora(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "Broken.json /objects/1/components/0/fields/worldCamera")) << r.err;

    // No scene is named here: the empty content folder already stops the start, and the message
    // names the file that was looked for.
    r = e2e::RunCabinora({"--headless", "--content", e2e::TempDir("empty-content")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "build.json")) << r.err;

    r = e2e::RunCabinora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Joins the lines so that each option is found wherever the help text places it.
    std::string all;
    for (auto& l : r.out) all += l + "\n";
    for (const char* opt :
         {"--headless", "--data-dir", "--seed", "--scene", "--script", "--quiet-events", "--content"})
        EXPECT_TRUE(Contains(all, opt)) << opt;
}

}  // namespace
