// Bounded random mutations of valid protocol requests: every line gets exactly one JSON response,
// refused ones with an error text, and the server never crashes or stops answering.
#include <gtest/gtest.h>

#include <random>

#include "AutomationHarness.h"
#include "state/ConstantClass.h"

using cab::Json;

namespace {

// Sends 2000 request lines to one harness, first each entry of a list of valid requests as it
// stands, then mutated copies of them, and counts the refusals. Mutate alters a copy either as raw
// bytes or as parsed JSON, with replacement values from RandomValue, and both draw from the
// generator the test seeds. The requests share one running game, so each meets the state earlier
// ones left. Entries must be JSON objects with a "cmd", because Mutate parses them and reads that
// key.
const std::vector<std::string> kValid = {
    R"({"cmd": "scene"})",
    R"({"cmd": "tick", "n": 3})",
    R"({"cmd": "tree", "path": "Passenger#1", "depth": 2})",
    R"({"cmd": "find", "component": "Probe", "inactive": true})",
    R"({"cmd": "get", "path": "Everything", "component": "Probe", "field": "orders.1.notes.0"})",
    R"({"cmd": "get", "path": "Everything", "component": "Probe", "field": "other.label"})",
    R"({"cmd": "set", "path": "Everything", "component": "Probe", "field": "count", "value": 3})",
    R"({"cmd": "set", "path": "Everything", "component": "Probe", "field": "target", "value": "Cabin"})",
    R"({"cmd": "call", "path": "Everything", "component": "Probe", "method": "PokeWith", "arg": "x"})",
    R"({"cmd": "call", "path": "Cabin", "method": "SetActive", "args": [true]})",
    R"({"cmd": "invoke", "path": "Vip", "component": "Probe", "method": "Poke", "delay": 0.1})",
    R"({"cmd": "static", "class": "ConstantClass", "field": "LevelNumber", "value": 2})",
    R"({"cmd": "settings", "key": "fuzz", "value": 1})",
    R"({"cmd": "clock", "advance": 1})",
    R"({"cmd": "click", "path": "Everything"})",
    R"({"cmd": "axis", "name": "Vertical", "value": -1})",
    R"({"cmd": "tap", "x": 10, "y": 20})",
    R"({"cmd": "touch", "finger": 1, "phase": "Moved", "x": 10, "y": 20})",
    R"({"cmd": "key", "key": "Escape", "down": true})",
    R"({"cmd": "move", "path": "Passenger", "position": [1, 2, 3]})",
    R"({"cmd": "gui"})",
    R"({"cmd": "screenshot"})",
    R"({"cmd": "load", "scene": "Fixture"})",
    R"({"cmd": "help"})",
};

// The draw is even by entry, so strings come up more often than numbers. Some numbers sit at
// common limits: 4294967296 is one more than an unsigned 32-bit integer holds, and 1e308 doubled
// is infinite as a double.
Json RandomValue(std::mt19937& rng) {
    static const std::vector<Json> pool = {nullptr,
                                           true,
                                           false,
                                           0,
                                           -1,
                                           7,
                                           2.5,
                                           1e308,
                                           -1e308,
                                           4294967296LL,
                                           "",
                                           "x",
                                           "Everything",
                                           "Cabin/Row#1/Seat#1",
                                           "Probe",
                                           "Probe#1",
                                           "Transform",
                                           "Button",
                                           "a.b.c",
                                           "orders.99",
                                           ".",
                                           "#",
                                           "../x",
                                           Json::array(),
                                           Json::parse("[1, 2]"),
                                           Json::parse("[1, 2, 3]"),
                                           Json::object(),
                                           Json::parse(R"({"path": "Cabin"})")};
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
}

std::string Mutate(const std::string& line, std::mt19937& rng) {
    // n must be at least 1: with 0 the bound n - 1 would wrap round to the largest size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    if (pick(3) == 0) {  // bytes
        std::string s = line;
        // Up to three edits, each overwriting one byte or cutting out one to eight. A cut near the
        // end stops there, and the loop ends once nothing is left to pick from.
        for (int e = 0; e < 3 && !s.empty(); ++e) {
            size_t at = pick(s.size());
            if (pick(2))
                s[at] = static_cast<char>(pick(256));
            else
                s.erase(at, 1 + pick(8));
        }
        return s;
    }
    Json j = Json::parse(line);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    switch (pick(4)) {
        case 0:
            j[keys[pick(keys.size())]] = RandomValue(rng);
            break;
        case 1:
            // A request that holds only "cmd", such as the scene one, becomes {}.
            j.erase(keys[pick(keys.size())]);
            break;
        case 2:
            j["extra"] = RandomValue(rng);
            break;
        default:
            // Puts another entry's command over these fields: the tick line may become a tap with
            // "n" but no "x" or "y". The same command can be drawn too, which leaves the request
            // as it was.
            j["cmd"] = Json::parse(kValid[pick(kValid.size())])["cmd"];
    }
    // Indent -1 keeps the request on one line, and the replace handler writes U+FFFD for invalid
    // UTF-8, where the default would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(ProtocolFuzz, EveryMutatedRequestIsAnswered) {
    e2e::Harness h("Fixture");
    // The fixed seed repeats the same lines with the same standard library. Adding a draw or an
    // entry to kValid changes the lines that follow.
    std::mt19937 rng(777);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string& base = kValid[static_cast<size_t>(i) % kValid.size()];
        // With 24 entries, i = 0 to 23 go out unchanged; i = 24 is entry 0 again, now mutated.
        std::string line = i < static_cast<int>(kValid.size()) ? base : Mutate(base, rng);
        Json r = h.Send(line);  // checks the shape of the response
        if (r.value("ok", true) == false) ++refused;
        // The search covers the whole line, so a new entry with "click" or "screenshot" anywhere
        // in it is also excused from having to succeed.
        if (i < static_cast<int>(kValid.size()) && base.find("screenshot") == std::string::npos &&
            base.find("click") == std::string::npos) {
            EXPECT_EQ(r["ok"], true) << line << " -> " << r.dump();
        }
    }
    EXPECT_GT(refused, 500);
    // Still answering normally.
    EXPECT_EQ(h.Send(std::string(R"({"cmd": "load", "scene": "Fixture"})"))["ok"], true);
    // The valid requests set this field to 3, so 42 shows that the load brought the scene back
    // fresh.
    EXPECT_EQ(
        h.Send(std::string(
            R"({"cmd": "get", "path": "Everything", "component": "Probe", "field": "count"})"))["value"],
        42);
    // The "static" requests write to ConstantClass, and static values outlive the harness, so
    // later tests in this process would otherwise see them.
    ConstantClass::ResetToInitial();
}

}  // namespace
