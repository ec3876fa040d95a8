/*
 * Looks up generated models by name, building each on first request. A lookup strips the prefix,
 * searches the finished meshes and, on a miss, runs the matching factory once per detail level and
 * stores both results. Entries are never removed from the one static library, so returned pointers
 * stay valid until it is destroyed at exit.
 */
#include "frontend/BuiltinMeshes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "frontend/ModelFactories.h"

namespace cab::frontend {

namespace {

struct Library {
    std::vector<ModelFactory> factories;
    struct Built {
        std::unique_ptr<MeshData> full, far;  // far: nullptr when it would hardly be lighter
    };
    std::map<std::string, Built, std::less<>> built;
    // Guards `built`; `factories` is fixed once the constructor ends, so the name listing reads it
    // unlocked.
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
    // At most one prefix comes off: "builtin:Meshes/Cabin/Seat" becomes "Meshes/Cabin/Seat".
    for (std::string_view prefix : {"builtin:", "Meshes/"})
        if (name.substr(0, prefix.size()) == prefix) return name.substr(prefix.size());
    return name;
}

}  // namespace

const MeshData* FindBuiltinMesh(std::string_view name, Detail detail) {
    name = StripPrefix(name);
    Library& lib = Lib();
    // Held through generation too, so two threads cannot build the same model twice.
    std::lock_guard lock(lib.mutex);
    auto it = lib.built.find(name);
    if (it == lib.built.end()) {
        auto f = std::find_if(lib.factories.begin(), lib.factories.end(),
                              [&](const ModelFactory& m) { return m.name == name; });
        if (f == lib.factories.end()) return nullptr;
        Library::Built b;
        b.full = std::make_unique<MeshData>(f->make(Detail::Full));
        b.far = std::make_unique<MeshData>(f->make(Detail::Far));
        // A twin that saves little is not worth a second mesh; it keeps the full model's bounds,
        // so that both are culled and sorted alike.
        if (b.far->TriangleCount() * 10 > b.full->TriangleCount() * 8) {
            // With 100 full triangles, a twin of 81 is dropped (810 > 800) and one of 80 stays.
            b.far.reset();
        } else {
            b.far->boundsMin = b.full->boundsMin;
            b.far->boundsMax = b.full->boundsMax;
        }
        it = lib.built.emplace(f->name, std::move(b)).first;
    }
    const Library::Built& b = it->second;
    return detail == Detail::Far && b.far ? b.far.get() : b.full.get();
}

std::vector<std::string> BuiltinMeshNames() {
    std::vector<std::string> names;
    for (const auto& f : Lib().factories) names.push_back(f.name);
    return names;
}

}  // namespace cab::frontend
