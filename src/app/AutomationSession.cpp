/*
 * Finds what automation requests point at and runs game code on their behalf. Objects are found by
 * path in the host's world, then a component on them by type and number, and a failed look-up
 * throws an error that names the missing part. Tick and AsFrame are the two ways into game code:
 * whole host ticks, or a single function run between them.
 */
#include "app/AutomationSession.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/scene/ObjectReference.h"

namespace cab::app {

Object* WorldReadContext::ResolveReference(const Json& value, const ClassInfo& target) {
    ObjectReference r = ObjectReference::Parse(value);
    SceneObject* o = world_.Find(r.path);
    if (!o) throw ReflectError(AutomationSession::Missing(world_, r.path));
    return r.Select(*o, target);
}

std::string AutomationSession::Missing(const World& w, std::string_view path) {
    if (path.empty()) return "empty object path";
    std::string shown = "no object \"" + std::string(path) + "\"";
    // Tests ever longer prefixes of the path until one is not found. For "Cabin/Seat/Screen" with
    // no Seat, "Cabin" is found and "Cabin/Seat" is not, so the message ends with: "Cabin" has no
    // child "Seat".
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (!w.Find(path.substr(0, slash))) {
            std::string_view seg = path.substr(start, slash - start);
            if (start == 0) return shown + " (no root object \"" + std::string(seg) + "\")";
            return shown + ": \"" + std::string(path.substr(0, start - 1)) + "\" has no child \"" +
                   std::string(seg) + "\"";
        }
        start = slash + 1;
    }
    return shown;
}

SceneObject& AutomationSession::ObjectAt(const Request& r, std::string_view key) {
    std::string path = r.String(key);
    SceneObject* o = world().Find(path);
    if (!o) throw CommandError(Missing(world(), path));
    return *o;
}

const ClassInfo& AutomationSession::ClassNamed(std::string_view name) {
    const ClassInfo* c = ClassInfo::FindByName(name);
    if (!c) throw CommandError("unknown type \"" + std::string(name) + "\"");
    return *c;
}

Component& AutomationSession::ComponentOf(SceneObject& o, std::string_view key) {
    std::string_view type = key;
    size_t k = 0;
    // Numbers count from 0 among the components that are of the type or derive from it, so
    // "BoxCollider#1" is the second match and a bare "BoxCollider" the first.
    if (auto hash = key.rfind('#'); hash != std::string_view::npos) {
        if (!ParseIndex(key.substr(hash + 1), k))
            throw CommandError("bad component number in \"" + std::string(key) + "\" (expected Type#k)");
        type = key.substr(0, hash);
    }
    const ClassInfo& c = ClassNamed(type);
    if (!c.isComponent) throw CommandError(c.name + " is not a component type");
    size_t seen = 0;
    for (auto& comp : o.components())
        if (comp->GetClass().IsA(c) && seen++ == k) return *comp;
    throw CommandError("\"" + o.Path() + "\" has no " + std::string(key) + " component");
}

Object& AutomationSession::Target(SceneObject& o, const Request& r) {
    auto type = r.OptString("component");
    if (!type) return o;
    return ComponentOf(o, *type);
}

void AutomationSession::AsFrame(const std::function<void()>& fn) {
    {
        // The inner block closes the scope before the pending load runs. If fn throws, the scope
        // still closes but the load is not run by this call.
        World::DispatchScope scope(world());
        fn();
    }
    // A scene change the code asked for happens now that it has returned.
    host_.scenes().RunPendingLoad();
}

void AutomationSession::Tick(int64_t n) {
    for (int64_t i = 0; i < n && !quit; ++i) {
        host_.Tick();
        // The release is fed after a host tick, so the game has one full tick with the pointer
        // down: in Tick(3) the first tick sees the press and the second the release. After Tick(1)
        // the release waits for the next call.
        if (pendingRelease) {
            Input::FeedPointer(0, false, *pendingRelease);
            Input::FeedTouch(0, *pendingRelease, TouchPhase::Ended);
            pendingRelease.reset();
        }
        // Checked after the tick, so the tick that asks to quit is completed; the flag stays set
        // and later calls run no ticks.
        if (Application::QuitRequested()) quit = true;
    }
}

Json AutomationSession::SceneInfo() {
    const Scene& s = host_.scenes().GetActiveScene();
    return Json{{"name", s.name}, {"index", s.buildIndex}, {"tick", Time::frameCount}};
}

}  // namespace cab::app
