#pragma once
// Reads scene and prefab files into a SceneModel and checks their structure: keys, names, component
// types, field names, prefabs and the targets of their overrides. Values themselves (types, enum
// names, references, methods) are checked when the model is built (SceneBuilder).
//
// Scene file:   {"name": "GamePlay", "objects": [OBJECT or INSTANCE, ...]}
// OBJECT:       {"name": "Cabin", "tag": "Untagged", "active": true,
//                "transform": {"localPosition": [x,y,z], "localRotation": [x,y,z] (Euler degrees),
//                              "localScale": [x,y,z]},
//                "components": [{"type": "Image", "enabled": true, "fields": {"fillAmount": 0.5}}],
//                "children": [OBJECT or INSTANCE, ...]}
// INSTANCE:     {"prefab": "Passenger", "name": ..., "tag": ..., "active": ..., "transform": ...,
//                "overrides": PATCH}
// PATCH:        {"name", "tag", "active", "transform" (keys given replace the prefab's),
//                "components": {"Type" or "Type#k": {"enabled": b, "fields": {...}}},
//                "children": {"Child/Path#k": PATCH},
//                "addComponents": [COMPONENT, ...], "addChildren": [OBJECT or INSTANCE, ...]}
// A prefab file (content/prefabs/NAME.json) holds one OBJECT or INSTANCE (a prefab variant).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/SceneModel.h"

namespace cab {

class SceneParser {
public:
    // The parsed prefab file of that name, or nullptr with `error` set when there is none. A prefab
    // file that is not valid JSON throws SceneLoadError.
    using PrefabSource =
        std::function<std::shared_ptr<const SourceFile>(std::string_view name, std::string& error)>;

    explicit SceneParser(PrefabSource prefabs) : prefabs_(std::move(prefabs)) {}

    // Both throw SceneLoadError naming the file and the place.
    SceneModel ParseScene(std::shared_ptr<const SourceFile> scene) const;
    // A model whose one root is an instance of the prefab (for instancing at run time).
    SceneModel ParsePrefab(std::string_view prefab) const;

    // JSON text with comments; malformed text throws SceneLoadError with line and column.
    static std::shared_ptr<const SourceFile> ParseText(std::string path, std::string_view text);

    static constexpr size_t kMaxObjects = 100000;
    static constexpr size_t kMaxPrefabDepth = 16;
    static constexpr size_t kMaxJsonDepth = 256;

private:
    PrefabSource prefabs_;
};

}  // namespace cab
