/*
 * Automation commands that read and change values in the running game: fields, methods, statics,
 * saved settings and the wall clock. Each handler takes the session and a request, checks the
 * arguments, and returns a JSON object or throws CommandError with a message for the caller. Field
 * writes and immediate method calls go through RunGameCode, which runs them as frame work and
 * turns their exceptions into that same error. AddValueCommands at the end enters the handlers in
 * the command table.
 */
#include <exception>

#include "app/AutomationCommands.h"
#include "app/FieldPath.h"
#include "platform/core/Abbreviate.h"
#include "platform/core/Clock.h"
#include "platform/io/SettingsStore.h"
#include "state/GameSettings.h"

namespace cab::app {

namespace {

// The wording completes "needs an argument (...)" in Call. The switch has no default, so compilers
// that warn about unhandled enumerators point out a new kind; the "?" covers a value outside the
// enum.
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "a boolean";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string";
        case ArgKind::Reference:
            return "an object path";
    }
    return "?";
}

// Runs game code as frame work; its exceptions become the command's error.
void RunGameCode(AutomationSession& s, const std::string& what, const std::function<void()>& fn) {
    // Carries the error out of the frame as text, so that no std::exception passes through AsFrame
    // and CommandError is thrown only after it has returned. Empty means success, since both
    // handlers add words of their own.
    std::string failure;
    s.AsFrame([&] {
        try {
            fn();
        } catch (const ReflectError& e) {
            // The first matching handler wins, so the one for ReflectError has to stand before the
            // general one to keep the pointer to the offending part of the value in the message.
            failure = what + ": " + (e.Pointer().empty() ? "" : e.Pointer() + ": ") + e.what();
        } catch (const std::exception& e) {
            failure = what + " failed: " + e.what();
        }
    });
    if (!failure.empty()) throw CommandError(failure);
}

// Reads directly, without RunGameCode. "field" may be left out here, whereas Set requires it.
Json Get(AutomationSession& s, const Request& r) {
    Object& target = s.Target(s.ObjectAt(r), r);
    return Json{{"value", FieldPath::Read(target, r.OptString("field").value_or(""))}};
}

// Answers with what FieldPath::Write returns, not with the value from the request.
Json Set(AutomationSession& s, const Request& r) {
    Object& target = s.Target(s.ObjectAt(r), r);
    std::string field = r.String("field");
    const Json& value = r.Value("value");
    Json result;
    RunGameCode(s, "cannot set " + field,
                [&] { result = FieldPath::Write(target, field, value, s.context()); });
    return Json{{"value", std::move(result)}};
}

// Shared by Call and InvokeCmd, so an unknown method gives the same error in both, naming the
// class of the object actually found.
const MethodInfo& MethodOf(Object& target, const std::string& name) {
    const MethodInfo* m = target.GetClass().FindMethod(name);
    if (!m) throw CommandError(target.GetClass().name + " has no method \"" + name + "\"");
    return *m;
}

// Takes the argument as "arg": 5 or as "args": [5], which mean the same; an empty "args" list
// means no argument. The count and the type are checked before the method runs, so a bad request
// never reaches it.
Json Call(AutomationSession& s, const Request& r) {
    Object& target = s.Target(s.ObjectAt(r), r);
    std::string name = r.String("method");
    const MethodInfo& m = MethodOf(target, name);
    // Points into the request's own JSON and stays null when no argument was given.
    const Json* arg = nullptr;
    if (r.Has("args")) {
        const Json& args = r.Value("args");
        if (!args.is_array() || args.size() > 1)
            throw CommandError("\"args\" must be a list of at most one value");
        if (r.Has("arg")) throw CommandError("give \"arg\" or \"args\", not both");
        if (!args.empty()) arg = &args[0];
    } else if (r.Has("arg")) {
        arg = &r.Value("arg");
    }
    if (m.arg == ArgKind::None && arg) throw CommandError(name + " takes no argument");
    if (m.arg != ArgKind::None && !arg)
        throw CommandError(name + " needs an argument (" + std::string(ArgKindName(m.arg)) + ")");
    MethodArg parsed;
    if (arg) {
        try {
            // The context is passed along because an argument can be an object path, which has to
            // be resolved to an object.
            parsed = ParseMethodArg(m, *arg, &s.context());
        } catch (const ReflectError& e) {
            throw CommandError("argument of " + name + ": " + e.what());
        }
    }
    // The target is looked up again through a Ref when the frame work runs. If it is gone by then,
    // nothing is invoked and the answer's value is null.
    Ref<Object> alive(&target);
    Json result;
    RunGameCode(s, name, [&] {
        if (Object* o = alive.Get()) result = m.invoke(o, parsed);
    });
    return Json{{"value", std::move(result)}};
}

// Only schedules the call. The method is looked up now, so a misspelled name fails at once and not
// when the delay is over, and the answer is an empty object because there is no return value yet.
Json InvokeCmd(AutomationSession& s, const Request& r) {
    SceneObject& o = s.ObjectAt(r);
    Component& c = s.ComponentOf(o, r.String("component"));
    std::string name = r.String("method");
    const MethodInfo& m = MethodOf(c, name);
    if (m.arg != ArgKind::None) throw CommandError(name + " takes an argument; delayed calls take none");
    double delay = r.Number("delay");
    if (delay < 0) throw CommandError("\"delay\" must be 0 or more seconds");
    if (r.Has("repeat")) {
        double period = r.Number("repeat");
        // A first delay of 0 is allowed, but a period of 0 is not, as it would leave no time
        // between repeats.
        if (period <= 0) throw CommandError("\"repeat\" must be above 0 seconds");
        c.InvokeRepeating(name, static_cast<float>(delay), static_cast<float>(period));
    } else {
        c.Invoke(name, static_cast<float>(delay));
    }
    return Json::object();
}

// Three uses: without "field" it lists the statics of the class and its bases, with "field" alone
// it reads one, and with "value" as well it writes it.
Json Static(AutomationSession& s, const Request& r) {
    const ClassInfo& cls = AutomationSession::ClassNamed(r.String("class"));
    auto field = r.OptString("field");
    if (!field) {
        if (r.Has("value")) throw CommandError("writing a static needs its \"field\"");
        Json all = Json::object();
        // Goes from the class up through its bases, so inherited statics are listed too. Read gets
        // nullptr because a static has no instance.
        for (const ClassInfo* c = &cls; c; c = c->base)
            for (const auto& f : c->staticFields) all[f.name] = f.Read(nullptr);
        return Json{{"value", std::move(all)}};
    }
    if (!r.Has("value")) return Json{{"value", FieldPath::ReadStatic(cls, *field)}};
    const Json& value = r.Value("value");
    Json result;
    RunGameCode(s, "cannot set " + cls.name + "." + *field,
                [&] { result = FieldPath::WriteStatic(cls, *field, value, s.context()); });
    return Json{{"value", std::move(result)}};
}

Json Settings(AutomationSession&, const Request& r) {
    std::string key = r.String("key");
    if (key.empty()) throw CommandError("\"key\" must not be empty");
    if (r.Has("value")) {
        // The 32-bit bounds on the request make the cast to int lossless.
        const bool saved = SettingsStore::SetInt(key, static_cast<int>(r.Int("value", INT32_MIN, INT32_MAX)));
        // A player's setting (volume, text size, keys, ...) is at work at once, as the panel's is.
        GameSettings::Apply();
        // Checked after Apply, so a failed save is reported while the new value is already at
        // work.
        if (!saved)
            throw CommandError("\"" + Abbreviate(key) +
                               "\" was not saved: the settings file could not be written (see the log); the "
                               "value holds for this run and is written again later");
        return Json{{"value", SettingsStore::GetInt(key)}};
    }
    // A saved value wins over "default", which is only returned and not stored. With neither, the
    // null lets the caller tell a missing key from a saved 0.
    if (SettingsStore::HasKey(key)) return Json{{"value", SettingsStore::GetInt(key)}};
    if (r.Has("default")) return Json{{"value", r.Int("default", INT32_MIN, INT32_MAX)}};
    return Json{{"value", nullptr}};
}

// 10 * 365.25 * 86400 = 315576000 seconds.
constexpr double kMaxAdvance = 10 * 365.25 * 86400;

// Without "advance" it just reads the time, which works in any run. With it, all checks come
// before the clock moves, and the answer is the time after the move.
Json ClockCmd(AutomationSession& s, const Request& r) {
    if (r.Has("advance")) {
        double seconds = r.Number("advance");
        if (seconds < 0) throw CommandError("the clock only moves forward: \"advance\" must be 0 or more");
        if (seconds > kMaxAdvance)
            throw CommandError("\"advance\" is at most " +
                               std::to_string(static_cast<long long>(kMaxAdvance)) + " s (ten years)");
        // Null when the run uses the system's clock, which cannot be moved from here.
        ManualClock* clock = s.host().manualClock();
        if (!clock)
            throw CommandError("the wall clock is the system's in this run; only headless runs move it");
        clock->Advance(seconds);
    }
    return Json{{"value", Clock::Get().Now()}};
}

}  // namespace

// Appends to the table and leaves earlier entries alone. Each entry holds the name, the argument
// names, a help text and the handler; the argument names should stay in step with the keys the
// handler reads.
void AddValueCommands(std::vector<Command>& out) {
    out.push_back(
        {"get", {"path", "component", "field"}, "read a field (through references and indices)", Get});
    out.push_back({"set", {"path", "component", "field", "value"}, "write a field", Set});
    out.push_back({"call", {"path", "component", "method", "arg", "args"}, "call a method", Call});
    out.push_back({"invoke",
                   {"path", "component", "method", "delay", "repeat"},
                   "schedule a method by name on game time",
                   InvokeCmd});
    out.push_back({"static", {"class", "field", "value"}, "read or write a static field", Static});
    out.push_back({"settings", {"key", "value", "default"}, "read or write a saved setting", Settings});
    out.push_back({"clock", {"advance"}, "read or move the wall clock (seconds since 1970)", ClockCmd});
}

}  // namespace cab::app
