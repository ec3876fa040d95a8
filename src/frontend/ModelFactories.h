#pragma once
// The generators behind BuiltinMeshes, grouped by kind (one file each).
#include <functional>
#include <string>
#include <vector>

#include "frontend/MeshBuilder.h"
#include "frontend/MeshData.h"

namespace cab::frontend {

struct ModelFactory {
    std::string name;
    std::function<MeshData(Detail)> make;
};

// A model that `draw` builds at whichever detail is asked for.
inline ModelFactory Model(std::string name, std::function<void(MeshBuilder&)> draw) {
    return {std::move(name), [draw = std::move(draw)](Detail detail) {
                MeshBuilder b(detail);
                draw(b);
                return b.Finish();
            }};
}

void AddPrimitiveModels(std::vector<ModelFactory>& out);
void AddCabinModels(std::vector<ModelFactory>& out);
void AddCharacterModels(std::vector<ModelFactory>& out);
void AddItemModels(std::vector<ModelFactory>& out);

}  // namespace cab::frontend
