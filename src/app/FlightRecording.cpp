/*
 * Reads a replay file into memory, captures and restores the global state a flight starts from,
 * and carries out recorded inputs on a running game. Capturing and restoring are mirror halves: a
 * key written by the first is looked up by the same name in the second, so the two must change
 * together. Both work on process-wide state (settings, game clock, random stream, input device,
 * static fields), not on a host, so restoring has to come before the scene that reads that state
 * is built. Inputs are then applied one by one between ticks, with failures returned as text
 * instead of thrown.
 */
#include "app/FlightRecording.h"

#include <fstream>
#include <stdexcept>

#include "app/GameHost.h"
#include "galley/InventoryManager.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecord.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cab::app {

namespace fs = std::filesystem;

namespace {

// The game state's static fields are the ones the flight reads from the menus (the level, the
// balance in memory, the hand-over flags).
const ClassInfo* GameState() {
    // Null when no class of that name is registered; capture then stores an empty object and
    // restore skips the fields.
    return ClassInfo::FindByName("ConstantClass");
}

// Reads [x, y]. A shorter array makes at() throw, which ApplyAction turns into its error text.
Vector2 Point(const Json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

// Reads an enum through its registered type, the counterpart of the ToJson call CaptureStart uses
// for the device, so both sides share one notation.
template <class E>
E Enum(const Json& j) {
    E e{};
    TypeOf<E>().FromJson(&e, j, nullptr);
    return e;
}

}  // namespace

FlightRecording FlightRecording::Read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the replay " + file.string());
    FlightRecording r;
    std::string line;
    long number = 0;
    bool torn = false;
    long long offset = 0;
    while (std::getline(in, line)) {
        ++number;
        // Counts bytes including the newline getline removes; a last line without one adds nothing
        // extra. Lines of 100 and 20 characters end at offsets 101 and 122, or 121 if the second
        // has no newline. Blank lines count too, because safeEnd has to be a true file position.
        offset += static_cast<long long>(line.size()) + (in.eof() ? 0 : 1);
        if (line.empty()) continue;
        if (torn)
            throw std::runtime_error(file.string() + ":" + std::to_string(number - 1) + ": not a JSON line");
        Json j = Json::parse(line, nullptr, false);
        // Whether a bad line is the last one is not known yet, so it is only marked here; the next
        // line with content turns the mark into an error.
        if (j.is_discarded() || !j.is_object()) {
            torn = true;  // only the last line may be torn
            continue;
        }
        try {
            if (number == 1) {
                if (!j.contains("replay") || !j.contains("start") || !j.contains("build"))
                    throw std::runtime_error(
                        "not a flight replay (its first line has no \"replay\", \"build\" and \"start\")");
                r.header = std::move(j);
                continue;
            }
            long t = j.at("t").get<long>();
            if (j.contains("in")) {
                // Several input lines may carry the same T; their actions are joined in file
                // order, which is the order they are replayed in.
                auto& list = r.inputs[t];
                for (const Json& a : j.at("in")) list.push_back(a);
            } else if (j.contains("hash")) {
                r.hashes[t] = j.at("hash").get<std::string>();
                r.lastSafeTick = std::max(r.lastSafeTick, t);
                // Set with the hash, never with inputs, so cutting the file here drops whatever
                // was written after the last safe point. ResumeFlight does that before it appends
                // again.
                r.safeEnd = offset;
            } else if (j.contains("end")) {
                r.end = j.at("end").get<std::string>();
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    // Reached with no header when the file has no lines with content, or when its only such line
    // was torn.
    if (r.header.is_null()) throw std::runtime_error(file.string() + ": empty, not a flight replay");
    return r;
}

// Must run before the scene is built, since building it may already draw random numbers or change
// the saved values.
Json CaptureStart() {
    Json start;
    Random::Position r = Random::GetPosition();
    start["random"] = Json::array({r.seed, r.draws});
    start["time"] = Json{
        {"timeScale", Time::timeScale}, {"frameCount", Time::frameCount}, {"scaledTicks", Time::scaledTicks}};
    Json state = Json::object();
    if (const ClassInfo* cls = GameState())
        for (const FieldInfo& f : cls->staticFields) state[f.name] = f.type->ToJson(f.address);
    start["constant"] = std::move(state);
    Json settings = Json::object();
    for (const auto& [key, value] : SettingsStore::All()) settings[key] = value;
    start["settings"] = std::move(settings);
    // The controller in use decides what the pad's buttons do and which hints show.
    start["gamepad"] = Input::gamepadName();
    InputDevice device = Input::activeDevice();
    start["device"] = TypeOf<InputDevice>().ToJson(&device);
    // Null stands for no inventory file, and also for one that could not be located or read, so
    // capturing a start does not fail over it.
    try {
        fs::path inv = DataFolder::Resolve(InventoryManager::kFileName);
        start["inventory"] = Files::Exists(inv) ? Json(Files::Read(inv)) : Json();
    } catch (const std::exception&) {
        start["inventory"] = nullptr;
    }
    return start;
}

// Overwrites global state step by step. A missing key or a wrong type throws partway and leaves
// the earlier steps applied; FlightReplay::Start catches that and does not load the scene.
void RestoreStart(const Json& start) {
    // Cleared first, so a setting that is saved now but was absent at the recorded start does not
    // survive into the flight.
    SettingsStore::DeleteAll();
    for (const auto& [key, value] : start.at("settings").items())
        SettingsStore::SetInt(key, value.get<int>());
    if (const Json& inv = start.at("inventory"); inv.is_string())
        Files::ReplaceAtomically(DataFolder::Resolve(InventoryManager::kFileName), inv.get<std::string>());
    // Fields are matched by name; a recorded name the class does not have is skipped, and a field
    // missing from the recording keeps its present value.
    if (const ClassInfo* cls = GameState())
        for (const auto& [name, value] : start.at("constant").items())
            if (const FieldInfo* f = cls->FindStaticField(name))
                f->type->FromJson(f->address, value, nullptr);
    {
        InputRecord::Quiet quiet;
        Input::SetGamepad(start.value("gamepad", std::string()));
        if (start.contains("device")) Input::SetActiveDevice(Enum<InputDevice>(start.at("device")));
    }
    const Json& time = start.at("time");
    Time::timeScale = time.at("timeScale").get<float>();
    Time::frameCount = time.at("frameCount").get<long>();
    Time::scaledTicks = time.at("scaledTicks").get<double>();
    // The two times are not stored but derived from the counters at 60 ticks a second: scaledTicks
    // 90 gives 1.5 s, frameCount 120 gives 2.0 s.
    Time::time = Time::scaledTicks / 60.0;
    Time::unscaledTime = static_cast<double>(Time::frameCount) / 60.0;
    // Comes last, so random draws made by the steps above cannot shift the position the scene
    // starts with.
    Random::SetPosition(
        {start.at("random").at(0).get<std::uint64_t>(), start.at("random").at(1).get<std::uint64_t>()});
}

// The form is recognised by its identifying key, not by shared ones such as "v" or "down". Any
// exception, from a missing value to one thrown by the game's own handler, comes back as text.
std::string ApplyAction(GameHost& host, const Json& a) {
    try {
        if (a.contains("axis")) {
            Input::SetAxis(a.at("axis").get<std::string>(), a.at("v").get<float>());
        } else if (a.contains("mouse")) {
            Input::SetMousePosition(Point(a.at("mouse")));
        } else if (a.contains("pointer")) {
            Input::FeedPointer(a.at("pointer").get<int>(), a.at("down").get<bool>(), Point(a.at("at")));
        } else if (a.contains("touch")) {
            Input::FeedTouch(a.at("touch").get<int>(), Point(a.at("at")), Enum<TouchPhase>(a.at("phase")));
        } else if (a.contains("key")) {
            Input::FeedKey(Enum<KeyCode>(a.at("key")), a.at("down").get<bool>());
        } else if (a.contains("pad")) {
            Input::FeedPadButton(Enum<PadButton>(a.at("pad")), a.at("down").get<bool>());
        } else if (a.contains("padAxis")) {
            Input::FeedPadAxis(Enum<PadAxis>(a.at("padAxis")), a.at("v").get<float>());
        } else if (a.contains("device")) {
            Input::SetActiveDevice(Enum<InputDevice>(a.at("device")));
        } else if (a.contains("gamepad")) {
            Input::SetGamepad(a.at("gamepad").get<std::string>());
        } else {
            // An action on an object: found by its path, carried out as in a frame of the game.
            static const char* kinds[] = {"click", "toggle", "link", "slider", "scroll", "call"};
            const char* kind = nullptr;
            for (const char* k : kinds)
                if (a.contains(k)) kind = k;
            if (!kind) return "unknown input " + a.dump();
            std::string path = a.at(kind).get<std::string>();
            SceneObject* o = host.world().Find(path);
            if (!o) return std::string(kind) + ": no object \"" + path + "\"";
            // Held until the action is finished, so the handlers below run inside it.
            World::DispatchScope scope(host.world());
            std::string k = kind;
            if (k == "click") {
                if (auto* b = o->GetComponent<Button>()) b->Click();
            } else if (k == "toggle") {
                if (auto* t = o->GetComponent<Toggle>()) t->Click();
            } else if (k == "link") {
                if (auto* t = o->GetComponent<Text>()) t->ClickLink(a.at("name").get<std::string>());
            } else if (k == "slider") {
                if (auto* s = o->GetComponent<Slider>()) s->SetValue(a.at("v").get<float>());
            } else if (k == "scroll") {
                if (auto* s = o->GetComponent<ScrollRect>()) {
                    s->SetHorizontalNormalizedPosition(a.at("to").at(0).get<float>());
                    s->SetVerticalNormalizedPosition(a.at("to").at(1).get<float>());
                }
            } else if (k == "call") {
                const ClassInfo* cls = ClassInfo::FindByName(a.at("component").get<std::string>());
                const MethodInfo* m = cls ? cls->FindMethod(a.at("method").get<std::string>()) : nullptr;
                Component* c = cls ? o->GetComponent(*cls) : nullptr;
                // A call needs the class, its method and the component on this object. For the
                // other kinds, an object without the matching component is left alone and no error
                // is returned.
                if (!m || !c) return "call: no " + a.dump();
                m->invoke(c, {});
            }
        }
    } catch (const std::exception& e) {
        return "bad input " + a.dump() + ": " + e.what();
    }
    return "";
}

fs::path FlightsFolder() {
    return DataFolder::Resolve("flights");
}

}  // namespace cab::app
