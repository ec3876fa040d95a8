/*
 * Plays a scripted session against a running game: a text file with one JSON object per line is
 * loaded, and each object becomes a request to the game process. Load keeps the parsed lines with
 * their line numbers, or an error that Run reports before it sends anything. Run takes the lines
 * in order, fills in variables through Substitute, sends the request, checks the response through
 * Matches and may store parts of it as variables for later lines. The first step that fails ends
 * the run with a message that names the script and line.
 */
#include "FlightScript.h"

#include <BuildPaths.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <thread>

namespace gameflight {

namespace {

const char* const kScripts = CABINORA_TEST_DATA "/../e2e/scripts/";

// Strings come out without their JSON quotes, other values as JSON text, so both can be put into a
// longer string or searched by a regex.
std::string Text(const cab::Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The tolerance covers two plain numbers only; arrays and objects are compared with ==, including
// the numbers inside them.
bool SameValue(const cab::Json& got, const cab::Json& want) {
    if (got.is_number() && want.is_number()) return std::fabs(got.get<double>() - want.get<double>()) <= 1e-4;
    return got == want;
}

// Only $ne takes values of any type. The ordering operators are false unless both sides are
// numbers, and an unknown operator is false too, so a mistyped one fails its check.
bool Compare(const cab::Json& got, const std::string& op, const cab::Json& bound) {
    if (op == "$ne") return !SameValue(got, bound);
    if (!got.is_number() || !bound.is_number()) return false;
    double g = got.get<double>(), b = bound.get<double>();
    if (op == "$gt") return g > b;
    if (op == "$ge") return g >= b;
    if (op == "$lt") return g < b;
    if (op == "$le") return g <= b;
    return false;
}

// The result points into doc and lasts only as long as doc does. A malformed pointer, such as one
// without its leading slash, throws inside the library and is treated as a missing value.
const cab::Json* At(const cab::Json& doc, const std::string& pointer) {
    try {
        cab::Json::json_pointer p(pointer);
        if (!doc.contains(p)) return nullptr;
        return &doc.at(p);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

FlightScript FlightScript::Load(const std::string& name) {
    FlightScript s;
    s.name_ = name;
    std::ifstream in(std::string(kScripts) + name + ".jsonl");
    if (!in) {
        s.loadError_ = "no script " + std::string(kScripts) + name + ".jsonl";
        return s;
    }
    // Counts blank and comment lines as well, so the number in a message is the one an editor
    // shows.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0) continue;
        cab::Json j = cab::Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            s.loadError_ = name + ".jsonl:" + std::to_string(number) + ": not a JSON object";
            return s;
        }
        s.lines_.push_back({number, std::move(j)});
    }
    return s;
}

// Walks objects and arrays recursively; values are substituted, object keys are not.
cab::Json FlightScript::Substitute(const cab::Json& value, const std::map<std::string, cab::Json>& vars) {
    if (value.is_object()) {
        cab::Json out = cab::Json::object();
        for (auto& [k, v] : value.items()) out[k] = Substitute(v, vars);
        return out;
    }
    if (value.is_array()) {
        cab::Json out = cab::Json::array();
        for (auto& v : value) out.push_back(Substitute(v, vars));
        return out;
    }
    if (!value.is_string()) return value;
    std::string s = value.get<std::string>();
    // A string that is one whole placeholder takes the variable's own JSON type: with n = 5,
    // "${n}" becomes the number 5, while "Slot#${n}" goes through the loop below and becomes the
    // string "Slot#5".
    if (s.size() > 3 && s.starts_with("${") && s.back() == '}' && s.find("${", 2) == std::string::npos) {
        auto it = vars.find(s.substr(2, s.size() - 3));
        if (it != vars.end()) return it->second;
    }
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t open = s.find("${", i);
        size_t close = open == std::string::npos ? open : s.find('}', open);
        if (close == std::string::npos) {
            out += s.substr(i);
            break;
        }
        auto it = vars.find(s.substr(open + 2, close - open - 2));
        out += s.substr(i, open - i);
        // An unknown name stays in the text as written. Inserted text is not scanned again, so a
        // value containing "${" is not expanded.
        out += it != vars.end() ? Text(it->second) : s.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

// Each key of want is a JSON pointer into the response, and all must hold; why describes the first
// that doesn't.
bool FlightScript::Matches(const cab::Json& response, const cab::Json& want, std::string& why) {
    for (auto& [pointer, expected] : want.items()) {
        const cab::Json* got = At(response, pointer);
        // A value that is present but null still counts as present here.
        if (expected == "$absent") {
            if (got) {
                why = pointer + " is " + got->dump() + ", expected none";
                return false;
            }
            continue;
        }
        if (!got) {
            why = pointer + " is missing";
            return false;
        }
        if (expected == "$exists") continue;
        bool ok = true;
        // An object with a single $ key is an operator, as in {"$ge": 2}; other expectations are
        // compared as literal values.
        if (expected.is_object() && expected.size() == 1 && expected.begin().key().starts_with("$"))
            ok = Compare(*got, expected.begin().key(), expected.begin().value());
        else
            ok = SameValue(*got, expected);
        if (!ok) {
            why = pointer + " is " + got->dump() + ", expected " + expected.dump();
            return false;
        }
    }
    return true;
}

// vars is both input and output: what a script saves stays there for the caller after the run.
ScriptResult FlightScript::Run(GameProcess& game, std::map<std::string, cab::Json>& vars) const {
    ScriptResult result;
    auto fail = [&](const Line& l, ScriptResult::Status status, const std::string& why) {
        result.status = status;
        std::string note = l.json.contains("$note") ? " (" + Text(l.json["$note"]) + ")" : "";
        result.message = name_ + ".jsonl:" + std::to_string(l.number) + note + ": " + why;
        return result;
    };
    if (!loadError_.empty()) {
        result.status = ScriptResult::Status::Failed;
        result.message = loadError_;
        return result;
    }
    for (const Line& l : lines_) {
        // Substituted just before sending, so a line can use what an earlier one saved.
        cab::Json step = Substitute(l.json, vars);
        cab::Json request = cab::Json::object();
        // Keys starting with $ steer the script and are not sent to the game.
        for (auto& [k, v] : step.items())
            if (!k.starts_with("$")) request[k] = v;
        cab::Json response;
        std::string why;
        if (step.contains("$until")) {
            int every = step.value("$every", 10), within = step.value("$within", 3600), waited = 0;
            int pause = step.value("$pause", 0);
            for (;;) {
                response = game.Send(request);
                if (response.value("ok", false) && Matches(response, step["$until"], why)) break;
                if (!response.value("ok", false)) why = Text(response.value("error", cab::Json("refused")));
                // The limit is tested after a check and before the next tick, so the state is
                // always checked once more after the last tick. With $every 10 and $within 25, the
                // checks come at 0, 10, 20 and 30 ticks. A refused request is retried like an
                // unmet condition.
                if (!game.running() || waited >= within)
                    return fail(l, ScriptResult::Status::TimedOut,
                                "still not " + step["$until"].dump() + " after " + std::to_string(waited) +
                                    " ticks: " + why);
                if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                cab::Json tick = game.Send(cab::Json{{"cmd", "tick"}, {"n", every}});
                if (!tick.value("ok", false))
                    return fail(l, ScriptResult::Status::Failed, "tick: " + tick.dump());
                waited += every;
                result.ticks += every;
            }
        } else {
            // Without $until there is one attempt, and a refusal ends the run.
            response = game.Send(request);
            if (!response.value("ok", false))
                return fail(l, ScriptResult::Status::Failed, request.dump() + " -> " + response.dump());
            if (step.contains("$expect") && !Matches(response, step["$expect"], why))
                return fail(l, ScriptResult::Status::Failed, request.dump() + ": " + why);
        }
        if (step.contains("$save")) {
            for (auto& [name, how] : step["$save"].items()) {
                // A save is either a pointer or a [pointer, regex] pair. The pair stores the first
                // capture group, always as a string: "(\d+) coins" on "42 coins" saves "42". A
                // plain pointer keeps the value's JSON type.
                std::string pointer = how.is_array() ? Text(how.at(0)) : Text(how);
                const cab::Json* v = At(response, pointer);
                if (!v)
                    return fail(l, ScriptResult::Status::Failed,
                                "nothing at " + pointer + " of " + response.dump());
                if (how.is_array()) {
                    std::smatch m;
                    std::string text = Text(*v);
                    if (!std::regex_search(text, m, std::regex(Text(how.at(1)))) || m.size() < 2)
                        return fail(l, ScriptResult::Status::Failed,
                                    Text(how.at(1)) + " does not match " + text);
                    vars[name] = m[1].str();
                } else {
                    vars[name] = *v;
                }
            }
        }
    }
    return result;
}

}  // namespace gameflight
