#pragma once
// A scene file after parsing and validation, before any object exists: the tree of objects with
// prefab instances expanded and their overrides applied. Every value keeps the place it was written
// (file and JSON pointer), so a fault found while building still names its file and place.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Json.h"
#include "platform/scene/SceneError.h"

namespace cab {

// One parsed file (a scene or a prefab). Values of the model point into `root`.
struct SourceFile {
    std::string path;  // as shown in messages
    Json root;
};

// Where a value was written. `instance` is the prefab instance that brought the file in (-1: none).
struct Origin {
    const SourceFile* file = nullptr;
    std::string pointer;
    int instance = -1;

    Origin Child(std::string_view segment) const;
    Origin Child(size_t index) const { return Child(std::to_string(index)); }
};

struct ValueEntry {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
    Origin origin;
};

struct ComponentEntry {
    const ClassInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<ValueEntry> fields;  // in the order written; an override replaces in place
    Origin origin;
};

struct NodeEntry {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    std::vector<ValueEntry> transform;  // localPosition, localRotation, localScale
    std::vector<ComponentEntry> components;
    int parent = -1;
    std::vector<int> children;
    int scope = -1;  // root of the innermost prefab instance holding this node ("./" paths); -1: none
    Origin origin;
};

struct PrefabInstance {
    std::string prefab;
    Origin origin;  // the instance entry
};

struct SceneModel {
    std::string name;
    std::vector<std::shared_ptr<const SourceFile>> files;  // keeps the values alive
    std::vector<NodeEntry> nodes;                          // parents before children
    std::vector<int> roots;
    std::vector<PrefabInstance> instances;

    // Resolves an object path: "A/B#2/C" from the roots, "." or "./X/Y" from the root of the prefab
    // instance `scope` (a node index, -1 for none). Returns the node or -1 with `error` set.
    int FindNode(std::string_view path, int scope, std::string& error) const;
    // Resolves a path below `from` ("Bubble/Icon#1").
    int FindBelow(int from, std::string_view path, std::string& error) const;
    SceneError ErrorAt(const Origin& where, std::string message) const;
};

}  // namespace cab
