// Triangles a model's own opaque parts enclose: found exactly, put first, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/MeshBuilder.h"

namespace cab::frontend {
namespace {

TEST(MeshBuilder, WhatAModelsOwnPartsEncloseIsCountedAndPutFirst) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        // Expected number of triangles, not of parts: a box wholly inside counts 12, two for each
        // of its six faces.
        size_t enclosed;
        Vector3 centre{0, 0, 0};  // the enclosed triangles' corners are all near here
        // Largest distance from the centre allowed on any one axis. The default just admits a box
        // of side 0.5, whose corners lie 0.25 out.
        float within = 0.26f;
    };
    const std::vector<Case> cases = {
        {"a box inside a box",
         [](MeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 1, 1});
             b.Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
         },
         12},
        {"the same, the small one first",
         [](MeshBuilder& b) {
             b.Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
             b.Box({0, 0, 0}, {1, 1, 1});
         },
         12},
        {"a box poking out of the top: only its bottom face is inside",
         [](MeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 1, 1});
             // Spans y 0.2 to 0.8 while the big box ends at 0.5. The bottom face lies wholly
             // inside, but the sides cross the top and must not count, as part of them shows.
             b.Box({0, 0.5f, 0}, {0.5f, 0.6f, 0.5f});
         },
         2,
         {0, 0.2f, 0}},
        {"boxes stacked face to face hide nothing",
         [](MeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 1, 1});
             // Its bottom and the lower box's top share the plane y = 0.5. Touching a surface is
             // not being inside it, so neither face counts.
             b.Box({0, 1, 0}, {1, 1, 1});
         },
         0},
        {"a see-through box hides nothing",
         [](MeshBuilder& b) {
             // Paint holds for the parts added after it, so the outer box is see-through and the
             // inner one opaque.
             b.Paint({1, 1, 1, 0.5f});
             b.Box({0, 0, 0}, {1, 1, 1});
             b.Paint({1, 1, 1, 1});
             b.Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
         },
         0},
        {"an open tube hides nothing, a capped one all of a ball inside",
         [](MeshBuilder& b) {
             b.Limb({0, 0, 0}, {0, 1, 0}, 0.3f, 8, false);
             b.Sphere({0, 0.5f, 0}, {0.1f, 0.1f, 0.1f}, 4, 6);
             // The same tube and ball two units along x, now with the ends closed. Only this ball
             // counts, 36 triangles, and the centre given below tells it from the one in the open
             // tube.
             b.Limb({2, 0, 0}, {2, 1, 0}, 0.3f, 8, true);
             b.Sphere({2, 0.5f, 0}, {0.1f, 0.1f, 0.1f}, 4, 6);
         },
         // The ball: 4 rings of 6, less the pole triangles that are not there.
         4 * 6 * 2 - 2 * 6,
         {2, 0.5f, 0},
         0.11f},
        {"a free quad inside a box, turned",
         [](MeshBuilder& b) {
             b.PushRotate(30, {0, 1, 0});
             b.Box({0, 0, 0}, {1, 1, 1});
             b.Quad({-0.2f, -0.2f, 0}, {-0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, {0.2f, -0.2f, 0});
             b.Pop();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        const MeshData m = b.Finish();
        EXPECT_EQ(m.enclosed, c.enclosed);
        // They lead the list: the first triangles are the inner part's.
        for (size_t t = 0; t < m.enclosed; ++t)
            for (int k = 0; k < 3; ++k) {
                // Checks which triangles lead, as the count alone would pass with the wrong ones
                // in front: a corner of the unit box is 0.5 out and fails the 0.26 limit.
                const Vector3 d = glm::abs(m.vertices[m.indices[3 * t + k]].position - c.centre);
                EXPECT_LT(std::max({d.x, d.y, d.z}), c.within) << "triangle " << t;
            }
    }
}

}  // namespace
}  // namespace cab::frontend
