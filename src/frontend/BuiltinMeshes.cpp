#include "frontend/BuiltinMeshes.h"

#include <map>
#include <memory>
#include <mutex>

#include "frontend/ModelFactories.h"

namespace cab::frontend {

namespace {

struct Library {
    std::vector<ModelFactory> factories;
    std::map<std::string, std::unique_ptr<MeshData>, std::less<>> built;
    std::mutex mutex;

    Library() {
        AddPrimitiveModels(factories);
        AddCabinModels(factories);
        AddCharacterModels(factories);
        AddItemModels(factories);
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

std::string_view StripPrefix(std::string_view name) {
    for (std::string_view prefix : {"builtin:", "Meshes/"})
        if (name.substr(0, prefix.size()) == prefix) return name.substr(prefix.size());
    return name;
}

}  // namespace

const MeshData* FindBuiltinMesh(std::string_view name) {
    name = StripPrefix(name);
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.built.find(name); it != lib.built.end()) return it->second.get();
    for (const auto& f : lib.factories) {
        if (f.name != name) continue;
        auto mesh = std::make_unique<MeshData>(f.make());
        const MeshData* out = mesh.get();
        lib.built.emplace(f.name, std::move(mesh));
        return out;
    }
    return nullptr;
}

std::vector<std::string> BuiltinMeshNames() {
    std::vector<std::string> names;
    for (const auto& f : Lib().factories) names.push_back(f.name);
    return names;
}

}  // namespace cab::frontend
