#pragma once
// The generators behind BuiltinMeshes, grouped by kind (one file each).
#include <functional>
#include <string>
#include <vector>

#include "frontend/MeshData.h"

namespace cab::frontend {

struct ModelFactory {
    std::string name;
    std::function<MeshData(Detail)> make;
};

void AddPrimitiveModels(std::vector<ModelFactory>& out);
void AddCabinModels(std::vector<ModelFactory>& out);
void AddCharacterModels(std::vector<ModelFactory>& out);
void AddItemModels(std::vector<ModelFactory>& out);

}  // namespace cab::frontend
