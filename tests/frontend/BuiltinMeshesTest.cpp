// Every generated model is sound geometry at a believable size.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "frontend/BuiltinMeshes.h"
#include "frontend/GpuCache.h"

namespace cab::frontend {
namespace {

TEST(BuiltinMeshes, EveryModelIsSoundGeometry) {
    auto names = BuiltinMeshNames();
    // Guards the loop: an empty list would pass every check below.
    ASSERT_GT(names.size(), 25u);
    for (const auto& n : names) {
        const MeshData* m = FindBuiltinMesh(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_GT(m->TriangleCount(), 0u) << n;
        EXPECT_EQ(m->indices.size() % 3, 0u) << n;
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size()) << n;
        for (const auto& v : m->vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << n;
            // One sum covers all three: an infinite or NaN coordinate can't add up to a finite
            // number.
            ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z)) << n;
        }
        EXPECT_LT(m->TriangleCount(), 20000u) << n << " is too heavy for a phone-style scene";
    }
}

// The far lookup returns either a lighter mesh or the very pointer of the full one, so comparing
// pointers tells whether a twin exists.
TEST(BuiltinMeshes, FarTwinsAreLighterSoundGeometryInTheSameBounds) {
    int twins = 0;
    for (const auto& n : BuiltinMeshNames()) {
        const MeshData* full = FindBuiltinMesh(n);
        const MeshData* far = FindBuiltinMesh(n, Detail::Far);
        ASSERT_NE(far, nullptr) << n;
        if (far == full) continue;  // no twin worth keeping: the model serves
        ++twins;
        // Integer form of "at most 80 %": a model of 1000 triangles needs a twin of 800 or fewer.
        EXPECT_LE(far->TriangleCount() * 5, full->TriangleCount() * 4) << n << ": saves under a fifth";
        EXPECT_GT(far->TriangleCount(), 0u) << n;
        for (uint32_t i : far->indices) ASSERT_LT(i, far->vertices.size()) << n;
        // Culled and sorted as one: a twin that sticks out or shrinks would pop at the switch.
        EXPECT_EQ(far->boundsMin, full->boundsMin) << n;
        EXPECT_EQ(far->boundsMax, full->boundsMax) << n;
    }
    // Without this the test would pass if every model fell back to its full mesh.
    EXPECT_GT(twins, 0);
    const MeshData* passenger = FindBuiltinMesh("Character/Passenger0");
    ASSERT_NE(passenger, nullptr);
    EXPECT_NE(FindBuiltinMesh("Character/Passenger0", Detail::Far), passenger)
        << "the many passengers need one";
    EXPECT_EQ(FindBuiltinMesh("No/Such", Detail::Far), nullptr);
}

TEST(BuiltinMeshes, SizesAreInMetres) {
    struct Case {
        const char* name;
        float minHeight, maxHeight;
    } cases[] = {{"Cabin/Seat", 1.0f, 1.25f},           {"Character/Attendant", 1.6f, 1.85f},
                 {"Character/Passenger0", 1.1f, 1.45f}, {"Cabin/Section", 2.1f, 2.5f},
                 {"Props/Tray", 0.02f, 0.06f},          {"Item/Coffee", 0.05f, 0.12f},
                 {"Cabin/Galley", 1.9f, 2.2f},          {"Character/Standing4", 1.6f, 1.85f}};
    for (const auto& c : cases) {
        const MeshData* m = FindBuiltinMesh(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        // Height comes from the bounds; the check on boundsMin allows 5 cm either side of the
        // origin.
        float h = m->boundsMax.y - m->boundsMin.y;
        EXPECT_GE(h, c.minHeight) << c.name;
        EXPECT_LE(h, c.maxHeight) << c.name;
        EXPECT_NEAR(m->boundsMin.y, 0.0f, 0.05f) << c.name << " stands on its origin";
    }
}

// Prefixed and plain names must give the same mesh pointer. Matching is case-sensitive and takes
// the path literally, so cabin/seat and a ../ path find nothing.
TEST(BuiltinMeshes, NamesResolveWithTheirPrefixesOnly) {
    EXPECT_EQ(FindBuiltinMesh("builtin:Cabin/Seat"), FindBuiltinMesh("Cabin/Seat"));
    EXPECT_EQ(FindBuiltinMesh("Meshes/Cabin/Seat"), FindBuiltinMesh("Cabin/Seat"));
    EXPECT_EQ(FindBuiltinMesh("cabin/seat"), nullptr);
    EXPECT_EQ(FindBuiltinMesh(""), nullptr);
    EXPECT_EQ(FindBuiltinMesh("builtin:../Cabin/Seat"), nullptr);
}

// Scenes name an item's model after the catalogue's item ("Orange Juice": "Item/OrangeJuice").
TEST(BuiltinMeshes, EveryCatalogueItemHasAModel) {
    std::ifstream in(cab::app::DefaultContentDir() / "data" / "ItemCatalogue.json");
    if (!in) GTEST_SKIP() << "no item catalogue in the content folder";
    // The arguments mean no callback, throw on bad input and ignore comments, so a malformed file
    // fails the test instead of passing as empty.
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    // A missing key yields null, which counts as empty, so the assert below catches a changed
    // layout too.
    const auto& items = doc["fields"]["itemList"];
    ASSERT_FALSE(items.empty());
    for (const auto& item : items) {
        std::string name = "Item/";
        for (char c : item["Name"].get<std::string>())
            if (c != ' ') name += c;
        EXPECT_NE(FindBuiltinMesh(name), nullptr) << name;
    }
}

TEST(BuiltinMeshes, FacesPointOutOfTheirSolids) {
    // A closed box: every face normal points away from the centre.
    const MeshData* m = FindBuiltinMesh("Cube");
    ASSERT_NE(m, nullptr);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const auto& a = m->vertices[m->indices[i]];
        const auto& b = m->vertices[m->indices[i + 1]];
        const auto& c = m->vertices[m->indices[i + 2]];
        // The cross product follows the winding order: a, b, c counter-clockwise as seen from
        // outside gives an outward normal.
        Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
        Vector3 centre = (a.position + b.position + c.position) / 3.0f;
        // Relies on the cube being centred on the origin, which makes a face's centre an outward
        // direction in itself. The next check ties the stored vertex normal to the same side.
        EXPECT_GT(glm::dot(n, centre), 0.0f);
        EXPECT_GT(glm::dot(n, a.normal), 0.0f);
    }
}

// ToMeshData must keep 0 1 2, drop 0 1 7 because only three vertices exist, and ignore the
// unfinished 2 1. The source gives no normals or colours, so a unit normal and white have to be
// filled in.
TEST(EngineMesh, BadTrianglesAreDroppedAndNormalsFilled) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.indices = {0, 1, 2, 0, 1, 7, 2, 1};  // one good triangle, one out of range, a stray pair
    MeshData d = ToMeshData(mesh);
    ASSERT_EQ(d.TriangleCount(), 1u);
    EXPECT_NEAR(glm::length(d.vertices[0].normal), 1.0f, 1e-5f);
    EXPECT_EQ(d.vertices[0].color, Vector4(1));
}

}  // namespace
}  // namespace cab::frontend
