/*
 * Supplies the automation commands that inspect and drive the running scene: loading, ticking,
 * dumping the object tree, finding objects and ending the run. AddSceneCommands pairs each
 * command's name, keys and help text with a handler that gets the session and the request.
 * Handlers read their keys through Request and refuse bad input by throwing CommandError. They
 * keep no state here: the world, the host and the quit flag are reached through the session.
 */
#include <functional>

#include "app/AutomationCommands.h"
#include "platform/core/Time.h"

namespace cab::app {

namespace {

Json Position(const SceneObject& o) {
    Vector3 p = o.transform().position();
    return Json::array({p.x, p.y, p.z});
}

// Recurses with the depth falling by one per level and stops at exactly 0, so a negative depth
// gives the whole subtree, while 1 gives the object and its direct children, whose own lists stay
// empty.
Json Node(const SceneObject& o, int64_t depth) {
    Json components = Json::array();
    for (auto& c : o.components()) components.push_back(c->GetClass().name);
    Json children = Json::array();
    if (depth != 0)
        for (Transform* t : o.transform().children()) children.push_back(Node(t->gameObject(), depth - 1));
    return Json{{"name", o.name},
                {"path", o.Path()},
                {"tag", o.tag},
                {"active", o.activeSelf()},
                {"activeInHierarchy", o.activeInHierarchy()},
                {"components", std::move(components)},
                {"position", Position(o)},
                {"children", std::move(children)}};
}

// Visits parents before their children, inactive objects included, so callers filter for
// themselves. The callback must not add or remove objects, as the child lists are being iterated.
void ForEachObject(const World& w, const std::function<void(SceneObject&)>& fn) {
    std::function<void(Transform&)> walk = [&](Transform& t) {
        fn(t.gameObject());
        for (Transform* c : t.children()) walk(*c);
    };
    for (Transform* r : w.roots()) walk(*r);
}

Json Load(AutomationSession& s, const Request& r) {
    const Json& which = r.Value("scene");
    std::string key;
    // An index is passed on as its decimal text, so 3 and "3" give the host the same key; 3.0 is
    // not an integer here and is refused.
    if (which.is_number_integer())
        key = std::to_string(which.get<int64_t>());
    else if (which.is_string())
        key = which.get<std::string>();
    else
        throw CommandError("\"scene\" must be a scene name or a build index");
    std::string error;
    if (!s.host().LoadScene(key, &error)) throw CommandError(error);
    return s.SceneInfo();
}

Json TickCmd(AutomationSession& s, const Request& r) {
    s.Tick(r.Int("n", 1, 0, 1'000'000));
    return Json{{"tick", Time::frameCount}, {"time", Time::time}, {"unscaledTime", Time::unscaledTime}};
}

Json Tree(AutomationSession& s, const Request& r) {
    int64_t depth = r.Int("depth", -1, -1, 1'000'000);
    if (r.Has("path")) return Json{{"value", Node(s.ObjectAt(r), depth)}};
    Json children = Json::array();
    if (depth != 0)
        for (Transform* t : s.world().roots()) children.push_back(Node(t->gameObject(), depth - 1));
    // The scene is no object itself, so this root is built with the same keys as Node's, and a
    // client can read both forms alike. It counts as a level: depth 0 lists no roots.
    Json root{{"name", s.host().scenes().GetActiveScene().name},
              {"path", ""},
              {"tag", ""},
              {"active", true},
              {"activeInHierarchy", true},
              {"components", Json::array()},
              {"position", Json::array({0, 0, 0})},
              {"children", std::move(children)}};
    return Json{{"value", std::move(root)}};
}

Json Find(AutomationSession& s, const Request& r) {
    auto component = r.OptString("component");
    auto tag = r.OptString("tag");
    auto name = r.OptString("name");
    bool inactive = r.Bool("inactive", false);
    if (!component && !tag && !name) throw CommandError("find needs \"component\", \"tag\" or \"name\"");
    const ClassInfo* cls = component ? &AutomationSession::ClassNamed(*component) : nullptr;
    if (cls && !cls->isComponent) throw CommandError(cls->name + " is not a component type");
    Json paths = Json::array();
    // All the filters given must match, so a tag with a component yields only objects that have
    // both. No match gives an empty list, not an error.
    ForEachObject(s.world(), [&](SceneObject& o) {
        if (!inactive && !o.activeInHierarchy()) return;
        if (tag && o.tag != *tag) return;
        if (name && o.name != *name) return;
        if (cls && !o.GetComponent(*cls)) return;
        paths.push_back(o.Path());
    });
    return Json{{"paths", std::move(paths)}};
}

}  // namespace

void AddSceneCommands(std::vector<Command>& out) {
    out.push_back({"load", {"scene"}, "load a scene of the build list by name or index, at once", Load});
    out.push_back({"scene",
                   {},
                   "the active scene's name and build index, and the tick count",
                   [](AutomationSession& s, const Request&) { return s.SceneInfo(); }});
    out.push_back({"tick", {"n"}, "run n ticks of 1/60 s (default 1)", TickCmd});
    out.push_back(
        {"tree", {"path", "depth"}, "the object tree below a path (default: the whole scene)", Tree});
    out.push_back(
        {"find", {"component", "tag", "name", "inactive"}, "paths of the objects that match", Find});
    out.push_back({"quit", {}, "end the run", [](AutomationSession& s, const Request&) {
                       s.quit = true;
                       return Json::object();
                   }});
}

}  // namespace cab::app
