/*
 * Resolves object paths to node indices and turns an Origin into a reportable error. Both look-ups
 * choose a starting list of nodes and leave the descent to Walk, which follows child indices one
 * name at a time. Failed look-ups return -1 with a message and do not throw, so the caller can
 * attach the place by way of ErrorAt.
 */
#include "platform/scene/SceneModel.h"

namespace cab {

// Escapes one character at a time, so a '~' it has just written is not escaped again: the segment
// "a/b~c" is appended as "/a~1b~0c".
Origin Origin::Child(std::string_view segment) const {
    Origin o = *this;
    o.pointer += '/';
    for (char ch : segment) {  // JSON pointer escaping
        if (ch == '~')
            o.pointer += "~0";
        else if (ch == '/')
            o.pointer += "~1";
        else
            o.pointer += ch;
    }
    return o;
}

namespace {

// Walks "A/B#2/C" from `level`; `shown` is what the caller wrote before this part (for messages).
int Walk(const SceneModel& m, const std::vector<int>* level, std::string_view path, std::string_view shown,
         std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return -1;
    }
    std::string done(shown);
    int found = -1;
    size_t start = 0;
    // `<=` gives a trailing slash one more round: for "A/" the second segment starts at 2, is
    // empty and is refused below. Without a trailing slash `start` ends at size + 1 and the loop
    // stops.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(start, slash - start);
        std::string_view name = seg;
        size_t k = 0;
        if (auto hash = seg.rfind('#'); hash != std::string_view::npos) {
            name = seg.substr(0, hash);
            if (!ParseIndex(seg.substr(hash + 1), k)) {
                error = "bad sibling number in \"" + std::string(seg) + "\" (expected Name#k, k = 0, 1, ...)";
                return -1;
            }
        }
        if (name.empty()) {
            error = "empty name in object path \"" + std::string(shown) + std::string(path) + "\"";
            return -1;
        }
        found = -1;
        size_t seen = 0;
        // `seen` advances only on a matching name, so "B#2" takes the third child called B,
        // whatever stands between them. Without a number k is 0, the first match.
        for (int n : *level)
            if (m.nodes[n].name == name && seen++ == k) {
                found = n;
                break;
            }
        if (found < 0) {
            std::string full = std::string(shown) + std::string(path);
            if (done.empty() || done == "./")
                error = "no object \"" + full + "\"";
            else
                error = "no object \"" + full + "\": \"" + done.substr(0, done.size() - 1) +
                        "\" has no child \"" + std::string(seg) + "\"";
            return -1;
        }
        done += std::string(seg) + "/";
        // Points into the node's own child list, which is sound because the model is const and
        // does not grow during the walk.
        level = &m.nodes[found].children;
        start = slash + 1;
    }
    return found;
}

}  // namespace

int SceneModel::FindNode(std::string_view path, int scope, std::string& error) const {
    if (path == "." || path.starts_with("./")) {
        if (scope < 0) {
            error = "\"" + std::string(path) +
                    "\" is relative to a prefab root, but this value is not inside a prefab";
            return -1;
        }
        if (path == ".") return scope;
        return Walk(*this, &nodes[scope].children, path.substr(2), "./", error);
    }
    if (path.starts_with("/")) {
        error = "object paths start at the scene root without a leading '/': \"" + std::string(path) + "\"";
        return -1;
    }
    return Walk(*this, &roots, path, "", error);
}

int SceneModel::FindBelow(int from, std::string_view path, std::string& error) const {
    if (from < 0 || from >= static_cast<int>(nodes.size())) {
        error = "no object to search below";
        return -1;
    }
    return Walk(*this, &nodes[from].children, path, "", error);
}

SceneError SceneModel::ErrorAt(const Origin& where, std::string message) const {
    SceneError e;
    e.file = where.file ? where.file->path : std::string();
    e.pointer = where.pointer;
    e.message = std::move(message);
    // Follows the chain outwards: an instance's origin lies in the file that holds its entry, and
    // that origin's `instance` is the enclosing one. The context therefore reads innermost first
    // and ends at -1.
    for (int i = where.instance; i >= 0 && i < static_cast<int>(instances.size());
         i = instances[i].origin.instance) {
        const PrefabInstance& p = instances[i];
        if (!e.context.empty()) e.context += ", in ";
        e.context += "prefab \"" + p.prefab + "\" instanced at " +
                     (p.origin.file ? p.origin.file->path : "?") + " " +
                     (p.origin.pointer.empty() ? "/" : p.origin.pointer);
    }
    return e;
}

}  // namespace cab
