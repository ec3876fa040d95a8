// Scene files name the front end's generated models ("builtin:Cabin/Seat"); a run without the
// front end must still load those scenes, while names that are no model stay refused.
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace cab {
namespace {

TEST(GeneratedModelMesh, GroupedNamesLoadAsBoxStandIns) {
    for (const char* path : {"builtin:Cabin/Seat", "builtin:Character/Passenger3", "builtin:Item/Coffee",
                             "builtin:Cabin/Sub_Part/A1"}) {
        SCOPED_TRACE(path);
        AssetRef<Mesh> m = Mesh::Builtin(path);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->path, path);  // the front end finds its model by this path
        EXPECT_EQ(m->name, std::string(path).substr(8));
        EXPECT_EQ(m->triangleCount(), Mesh::Box()->triangleCount());
    }
}

TEST(GeneratedModelMesh, OtherNamesAreRefused) {
    for (const char* path : {"builtin:teapot", "builtin:", "builtin:/Seat", "builtin:Cabin/",
                             "builtin:Cabin//Seat", "builtin:../Cabin/Seat", "builtin:Cabin/../Seat",
                             "builtin:Cabin/Se at", "Cabin/Seat", "Meshes/Cabin/Seat"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Mesh::Builtin(path));
    }
}

}  // namespace
}  // namespace cab
