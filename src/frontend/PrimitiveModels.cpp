// Unit primitives, centred on their origin like the primitives game content is usually made with:
// Cube 1 m, Sphere 1 m across, Cylinder and Capsule 2 m tall and 1 m across, Plane 10 x 10 m
// facing up, Quad 1 x 1 m facing -z.
#include "frontend/MeshBuilder.h"
#include "frontend/ModelFactories.h"

namespace cab::frontend {

void AddPrimitiveModels(std::vector<ModelFactory>& out) {
    out.push_back({"Cube", [](Detail d) {
                       MeshBuilder b(d);
                       b.Box({0, 0, 0}, {1, 1, 1});
                       return b.Finish();
                   }});
    out.push_back({"Sphere", [](Detail d) {
                       MeshBuilder b(d);
                       b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 12, 20);
                       return b.Finish();
                   }});
    out.push_back({"Cylinder", [](Detail d) {
                       MeshBuilder b(d);
                       b.Cylinder({0, -1, 0}, 0.5f, 0.5f, 2, 20);
                       return b.Finish();
                   }});
    out.push_back({"Capsule", [](Detail d) {
                       MeshBuilder b(d);
                       b.Cylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1, 20, false);
                       b.Sphere({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 20);
                       b.Sphere({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 20);
                       return b.Finish();
                   }});
    out.push_back({"Plane", [](Detail d) {
                       MeshBuilder b(d);
                       b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
                       return b.Finish();
                   }});
    out.push_back({"Quad", [](Detail d) {
                       MeshBuilder b(d);
                       b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
                       return b.Finish();
                   }});
}

}  // namespace cab::frontend
