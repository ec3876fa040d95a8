// Unit primitives, centred on their origin like the primitives game content is usually made with:
// Cube 1 m, Sphere 1 m across, Cylinder and Capsule 2 m tall and 1 m across, Plane 10 x 10 m
// facing up, Quad 1 x 1 m facing -z.
#include "frontend/MeshBuilder.h"
#include "frontend/ModelFactories.h"

namespace cab::frontend {

void AddPrimitiveModels(std::vector<ModelFactory>& out) {
    out.push_back(Model("Cube", [](MeshBuilder& b) { b.Box({0, 0, 0}, {1, 1, 1}); }));
    out.push_back(Model("Sphere", [](MeshBuilder& b) { b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 12, 20); }));
    out.push_back(Model("Cylinder", [](MeshBuilder& b) { b.Cylinder({0, -1, 0}, 0.5f, 0.5f, 2, 20); }));
    out.push_back(Model("Capsule", [](MeshBuilder& b) {
        b.Cylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1, 20, false);
        b.Sphere({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 20);
        b.Sphere({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 20);
    }));
    out.push_back(Model("Plane", [](MeshBuilder& b) {
        b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    }));
    out.push_back(Model("Quad", [](MeshBuilder& b) {
        b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    }));
}

}  // namespace cab::frontend
