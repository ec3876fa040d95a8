/*
 * Turns scene or prefab JSON into a SceneModel, throwing SceneLoadError at the first fault. One
 * Parse object fills one model: Scene or RootInstance starts it, Entry passes each entry to Object
 * or Instance, and Instance sends the prefab's root back through Entry before laying the
 * instance's own keys and overrides over the result. Nodes are addressed by index, since the node
 * list grows during the walk. Field values stay unconverted: the model keeps pointers into the
 * parsed files, which its file list holds alive.
 */
#include "platform/scene/SceneParser.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "platform/scene/Transform.h"

namespace cab {

namespace {

// Distinct from -1, which means no prefab at all. NewNode replaces it with the new node's index,
// so it does not reach the model.
constexpr int kOwnScope = -2;  // "this node is a prefab root: its scope is itself"

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string KeyList(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Holds references to the prefab source and the model, so both must outlive it. `stack_` lists the
// prefabs being expanded now, while `cache_` holds those already fetched for this model.
class Parse {
public:
    Parse(const SceneParser::PrefabSource& prefabs, SceneModel& model) : prefabs_(prefabs), m_(model) {}

    void Scene(const SourceFile& f) {
        Origin o{&f, "", -1};
        const Json& j = f.root;
        if (!j.is_object()) Fail(o, "a scene file holds an object {\"objects\": [...]}");
        Keys(j, o, {"name", "objects"});
        // Each key is tested with contains() first, because operator[] on a const JSON object has
        // no defined result for a missing key.
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(o.Child("name"), "the scene name must be a string");
            m_.name = j["name"].get<std::string>();
        }
        if (!j.contains("objects")) Fail(o, "a scene needs an \"objects\" list");
        const Json& list = j["objects"];
        if (!list.is_array()) Fail(o.Child("objects"), "\"objects\" must be a list");
        for (size_t i = 0; i < list.size(); ++i)
            m_.roots.push_back(Entry(list[i], o.Child("objects").Child(i), -1, -1));
    }

    void RootInstance(std::string_view prefab, const Origin& o) {
        m_.roots.push_back(Instance(prefab, nullptr, o, -1));
    }

private:
    [[noreturn]] void Fail(const Origin& o, std::string message) {
        throw SceneLoadError(m_.ErrorAt(o, std::move(message)));
    }

    // Refuses a misspelt key instead of ignoring it. Later code relies on this: Property and
    // TransformValues do not report names they do not know.
    void Keys(const Json& j, const Origin& o, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }))
                Fail(o.Child(it.key()),
                     "unknown key " + Quoted(it.key()) + " (expected " + KeyList(allowed) + ")");
    }

    int NewNode(int parent, int scope, const Origin& o) {
        if (m_.nodes.size() >= SceneParser::kMaxObjects)
            Fail(o, "more than " + std::to_string(SceneParser::kMaxObjects) + " objects");
        // The index is taken before the node is appended, so parents get lower numbers than their
        // children. Appending may move every node, which is why callers keep the index and not a
        // reference.
        int n = static_cast<int>(m_.nodes.size());
        m_.nodes.emplace_back();
        NodeEntry& e = m_.nodes.back();
        e.parent = parent;
        e.scope = scope == kOwnScope ? n : scope;
        e.origin = o;
        if (parent >= 0) m_.nodes[parent].children.push_back(n);
        return n;
    }

    // An OBJECT or an INSTANCE.
    int Entry(const Json& j, const Origin& o, int parent, int scope) {
        if (!j.is_object()) Fail(o, "an object entry must be a JSON object");
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string() || j["prefab"].get<std::string>().empty())
                Fail(o.Child("prefab"), "\"prefab\" must name a prefab");
            // `scope` is not passed on: an instance starts a scope of its own, so "./" paths
            // inside it begin at its root and not at that of the surrounding prefab.
            return Instance(j["prefab"].get<std::string>(), &j, o, parent);
        }
        return Object(j, o, parent, scope);
    }

    int Object(const Json& j, const Origin& o, int parent, int scope) {
        Keys(j, o, {"name", "tag", "active", "transform", "components", "children"});
        // Only presence is tested here; Property checks that the name is a non-empty string when
        // the loop reaches it.
        if (!j.contains("name")) Fail(o, "an object needs a \"name\"");
        int n = NewNode(parent, scope, o);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            Origin at = o.Child(k);
            if (k == "components") {
                if (!it->is_array()) Fail(at, "\"components\" must be a list");
                for (size_t i = 0; i < it->size(); ++i) Component(n, (*it)[i], at.Child(i));
            } else if (k == "children") {
                if (!it->is_array()) Fail(at, "\"children\" must be a list");
                // Children inherit the scope stored on the node, not the parameter, which may
                // still be kOwnScope. Passing that on would make each child a prefab root of its
                // own.
                for (size_t i = 0; i < it->size(); ++i) Entry((*it)[i], at.Child(i), n, m_.nodes[n].scope);
            } else {
                Property(n, k, *it, at);
            }
        }
        return n;
    }

    // name, tag, active, transform: the keys an object and a patch share.
    void Property(int n, const std::string& k, const Json& v, const Origin& at) {
        if (k == "name") {
            if (!v.is_string() || v.get<std::string>().empty())
                Fail(at, "the name must be a non-empty string");
            const std::string& s = v.get_ref<const std::string&>();
            if (s.find_first_of("/#") != std::string::npos)
                Fail(
                    at,
                    "the name " + Quoted(s) +
                        " contains '/' or '#', which object paths use between names and for sibling numbers");
            m_.nodes[n].name = s;
        } else if (k == "tag") {
            if (!v.is_string()) Fail(at, "the tag must be a string");
            m_.nodes[n].tag = v.get<std::string>();
        } else if (k == "active") {
            if (!v.is_boolean()) Fail(at, "\"active\" must be true or false");
            m_.nodes[n].active = v.get<bool>();
        } else if (k == "transform") {
            TransformValues(n, v, at);
        }
    }

    void TransformValues(int n, const Json& j, const Origin& o) {
        if (!j.is_object()) Fail(o, "the transform must be an object");
        Keys(j, o, {"localPosition", "localRotation", "localScale"});
        // The field look-up is not tested for null, since Keys has just limited the names to these
        // three. A name added to that list must also be a registered field of Transform.
        for (auto it = j.begin(); it != j.end(); ++it)
            SetValue(m_.nodes[n].transform, ClassOf<Transform>().FindField(it.key()), &*it,
                     o.Child(it.key()));
    }

    void Component(int n, const Json& j, const Origin& o) {
        if (!j.is_object()) Fail(o, "a component must be an object {\"type\": ..., \"fields\": {...}}");
        Keys(j, o, {"type", "enabled", "fields"});
        if (!j.contains("type") || !j["type"].is_string()) Fail(o, "a component needs a \"type\" name");
        const std::string& type = j["type"].get_ref<const std::string&>();
        const ClassInfo* c = ClassInfo::FindByName(type);
        if (!c) Fail(o.Child("type"), "unknown component type " + Quoted(type));
        if (!c->isComponent) Fail(o.Child("type"), type + " is not a component type");
        if (c == &ClassOf<Transform>())
            Fail(o.Child("type"),
                 "every object has its Transform; set it with the object's \"transform\" key");
        if (!c->create) Fail(o.Child("type"), type + " is abstract and cannot be added to an object");
        ComponentEntry e;
        e.type = c;
        e.origin = o;
        // The entry joins the node before its body is read, because ComponentBody finds it by
        // index; component overrides use the same path.
        m_.nodes[n].components.push_back(std::move(e));
        ComponentBody(n, m_.nodes[n].components.size() - 1, j, o);
    }

    // "enabled" and "fields" of a component entry or a component override.
    void ComponentBody(int n, size_t ci, const Json& j, const Origin& o) {
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) Fail(o.Child("enabled"), "\"enabled\" must be true or false");
            m_.nodes[n].components[ci].enabled = j["enabled"].get<bool>();
        }
        if (j.contains("fields")) {
            const Json& f = j["fields"];
            Origin fo = o.Child("fields");
            if (!f.is_object()) Fail(fo, "\"fields\" must be an object of field names and values");
            const ClassInfo& c = *m_.nodes[n].components[ci].type;
            // Values are only stored here, not compared with the field's type. What is checked is
            // that the name exists and, in SetValue, that it can be written.
            for (auto it = f.begin(); it != f.end(); ++it) {
                const FieldInfo* fi = c.FindField(it.key());
                if (!fi) Fail(fo.Child(it.key()), "unknown field " + Quoted(it.key()) + " of " + c.name);
                SetValue(m_.nodes[n].components[ci].fields, fi, &*it, fo.Child(it.key()));
            }
        }
    }

    // Keeps one entry per field. An override replaces both the value and its origin, so a later
    // fault in the value names the override's place and not the prefab file, while the field keeps
    // its position in the list.
    void SetValue(std::vector<ValueEntry>& into, const FieldInfo* f, const Json* v, const Origin& at) {
        if (f->IsProperty() && !f->set) Fail(at, "field " + Quoted(f->name) + " is read-only");
        for (auto& e : into)
            if (e.field == f) {
                e.value = v;
                e.origin = at;
                return;
            }
        into.push_back({f, v, at});
    }

    // Expands a prefab under `parent` and returns its root node. Settings are laid down in order:
    // the prefab file first, then the keys beside "prefab", then "overrides". `entry` is null for
    // a prefab made at run time, which has nothing to lay over it.
    int Instance(std::string_view prefab, const Json* entry, const Origin& o, int parent) {
        if (stack_.size() >= SceneParser::kMaxPrefabDepth)
            Fail(o.Child("prefab"),
                 "prefabs nest more than " + std::to_string(SceneParser::kMaxPrefabDepth) + " deep");
        // The stack holds only the prefabs now being expanded, so the same prefab may appear many
        // times side by side; only one nested in itself, directly or through others, is refused.
        if (std::find(stack_.begin(), stack_.end(), prefab) != stack_.end())
            Fail(o.Child("prefab"), "prefab " + Quoted(prefab) + " contains an instance of itself");
        if (entry) Keys(*entry, o, {"prefab", "name", "tag", "active", "transform", "overrides"});
        std::shared_ptr<const SourceFile> file = Prefab(prefab, o);
        // The instance is recorded before its file is walked, so that faults inside the file can
        // already name where it was instanced.
        int instance = static_cast<int>(m_.instances.size());
        m_.instances.push_back({std::string(prefab), o});
        stack_.emplace_back(prefab);
        // The file's root may itself be an instance of another prefab. Entry then expands that one
        // first, and this file's keys and overrides are laid over it.
        int root = Entry(file->root, Origin{file.get(), "", instance}, parent, kOwnScope);
        stack_.pop_back();
        if (!entry) return root;
        for (auto it = entry->begin(); it != entry->end(); ++it)
            if (it.key() != "prefab" && it.key() != "overrides")
                Property(root, it.key(), *it, o.Child(it.key()));
        if (entry->contains("overrides")) {
            const Json& p = (*entry)["overrides"];
            // A key given in both places would be settled silently by order, so it is refused.
            // When "overrides" is not an object the loop does not run, and Patch reports the wrong
            // type.
            for (auto it = p.is_object() ? p.begin() : p.end(); it != p.end(); ++it)
                if (entry->contains(it.key()))
                    Fail(o.Child("overrides").Child(it.key()),
                         Quoted(it.key()) + " is given both beside \"overrides\" and inside it");
            Patch(root, p, o.Child("overrides"));
        }
        return root;
    }

    // Each prefab is fetched once per model, however many instances use it, and added once to the
    // model's files. Values and origins hold raw pointers into the file, so it must be on that
    // list.
    std::shared_ptr<const SourceFile> Prefab(std::string_view name, const Origin& o) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        std::string error;
        std::shared_ptr<const SourceFile> file;
        try {
            file = prefabs_ ? prefabs_(name, error) : nullptr;
        } catch (SceneLoadError& e) {
            // The fault lies in the prefab file itself, so its own file and position are kept.
            // ErrorAt is called with an empty message only to work out where the instance stands,
            // outer prefabs included, and that becomes the context.
            SceneError err = e.error();
            SceneError here = m_.ErrorAt(o, "");
            err.context = "prefab instanced at " + here.file + " " +
                          (here.pointer.empty() ? "/" : here.pointer) +
                          (here.context.empty() ? "" : ", in " + here.context);
            throw SceneLoadError(err);
        }
        if (!file) Fail(o.Child("prefab"), error.empty() ? "no prefab " + Quoted(name) : error);
        m_.files.push_back(file);
        cache_.emplace(std::string(name), file);
        return file;
    }

    // Applies overrides to a node already in the model, calling itself for children. New values
    // carry the origin of the override, while the node keeps its own origin and scope.
    void Patch(int n, const Json& p, const Origin& o) {
        if (!p.is_object()) Fail(o, "overrides must be an object");
        Keys(
            p, o,
            {"name", "tag", "active", "transform", "components", "children", "addComponents", "addChildren"});
        for (auto it = p.begin(); it != p.end(); ++it) {
            const std::string& k = it.key();
            Origin at = o.Child(k);
            if (k == "components") {
                if (!it->is_object())
                    Fail(at, "\"components\" overrides are an object keyed by component type");
                for (auto c = it->begin(); c != it->end(); ++c)
                    ComponentPatch(n, c.key(), *c, at.Child(c.key()));
            } else if (k == "children") {
                if (!it->is_object()) Fail(at, "\"children\" overrides are an object keyed by child path");
                for (auto c = it->begin(); c != it->end(); ++c) {
                    std::string error;
                    // The key may be a path of several steps, such as "Bubble/Icon#1", and is
                    // looked up among the nodes as they stand now, with nested prefabs already
                    // expanded.
                    int child = m_.FindBelow(n, c.key(), error);
                    if (child < 0) Fail(at.Child(c.key()), error + " below " + Quoted(m_.nodes[n].name));
                    Patch(child, *c, at.Child(c.key()));
                }
            } else if (k == "addComponents") {
                if (!it->is_array()) Fail(at, "\"addComponents\" must be a list");
                for (size_t i = 0; i < it->size(); ++i) Component(n, (*it)[i], at.Child(i));
            } else if (k == "addChildren") {
                if (!it->is_array()) Fail(at, "\"addChildren\" must be a list");
                // Added children take the scope of the patched node, so their "./" paths start at
                // the root of the prefab instance that holds it, although they are written in
                // another file.
                for (size_t i = 0; i < it->size(); ++i) Entry((*it)[i], at.Child(i), n, m_.nodes[n].scope);
            } else {
                Property(n, k, *it, at);
            }
        }
    }

    void ComponentPatch(int n, const std::string& key, const Json& j, const Origin& o) {
        std::string_view type = key;
        size_t k = 0;
        if (auto hash = type.rfind('#'); hash != std::string_view::npos) {
            if (!ParseIndex(type.substr(hash + 1), k)) Fail(o, "bad component number in " + Quoted(key));
            type = type.substr(0, hash);
        }
        if (!j.is_object())
            Fail(o, "a component override must be an object {\"enabled\": ..., \"fields\": {...}}");
        Keys(j, o, {"enabled", "fields"});
        auto& list = m_.nodes[n].components;
        size_t seen = 0;
        // The type name must match exactly; a component of a derived type does not count. The
        // number counts only matches, so "Seat#1" on components Seat, Door, Seat picks index 2.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].type->name == type && seen++ == k) {
                ComponentBody(n, i, j, o);
                return;
            }
        Fail(o, Quoted(m_.nodes[n].name) + " has no component " + Quoted(key));
    }

    const SceneParser::PrefabSource& prefabs_;
    SceneModel& m_;
    std::vector<std::string> stack_;
    std::map<std::string, std::shared_ptr<const SourceFile>, std::less<>> cache_;
};

}  // namespace

SceneModel SceneParser::ParseScene(std::shared_ptr<const SourceFile> scene) const {
    SceneModel m;
    // The model shares ownership of the scene file, so its value pointers stay valid after the
    // caller lets the file go.
    m.files.push_back(scene);
    Parse(prefabs_, m).Scene(*scene);
    return m;
}

SceneModel SceneParser::ParsePrefab(std::string_view prefab) const {
    SceneModel m;
    auto label = std::make_shared<SourceFile>();
    label->path = "Instantiate(\"" + std::string(prefab) + "\")";
    m.files.push_back(label);
    Parse(prefabs_, m).RootInstance(prefab, Origin{label.get(), "", -1});
    return m;
}

std::shared_ptr<const SourceFile> SceneParser::ParseText(std::string path, std::string_view text) {
    auto f = std::make_shared<SourceFile>();
    f->path = std::move(path);
    try {
        // Deeper nesting than any scene needs would only exhaust the stack of the recursive steps after.
        f->root = ParseJson(text, /*ignoreComments=*/true, static_cast<int>(kMaxJsonDepth));
    } catch (const Json::parse_error& e) {
        SceneError err;
        err.file = f->path;
        // `byte` counts the characters read, the offending one included.
        size_t at = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
        // Lines are found by counting newlines before the fault. With "{\n x" the x is the fourth
        // byte, so `at` is 3, the line is 2, its start is 2 and the column is 2. Columns count
        // bytes, not letters.
        err.line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++err.line;
                lineStart = i + 1;
            }
        err.column = static_cast<int>(at - lineStart) + 1;
        // The library's text repeats its own position before the first ": " after "parse error";
        // that part is cut because line and column are reported separately. If the pattern is
        // absent, the text is kept whole.
        std::string what = e.what();
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        err.message = "malformed JSON: " + what;
        throw SceneLoadError(err);
    } catch (const Json::exception& e) {
        // A number too large for a double, for one.
        SceneError err;
        // These exceptions carry no byte position, so line and column stay 0 and ToString leaves
        // them out. Only the bracketed id in front of the library's text is cut.
        err.file = f->path;
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        err.message = "malformed JSON: " + what;
        throw SceneLoadError(err);
    }
    return f;
}

}  // namespace cab
