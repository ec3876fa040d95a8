// Transform: world pose through the hierarchy, with the kept world matrix following every change.
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/World.h"

namespace cab {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b) {
    if (glm::all(glm::epsilonEqual(a, b, 1e-4f))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST(TransformTest, WorldPoseFollowsEveryChangeAnywhereUpTheChain) {
    World world;
    SceneObject* plane = world.CreateObject("Plane");
    SceneObject* cabin = world.CreateObject("Cabin", &plane->transform());
    SceneObject* seat = world.CreateObject("Seat", &cabin->transform());
    Transform& t = seat->transform();
    t.localPosition = {1, 0, 0};
    EXPECT_TRUE(Near(t.position(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.TransformPoint({0, 0, 1}), {1, 0, 1}));

    // Fields are written directly; every read must see the latest of them, at any level.
    plane->transform().localPosition = {0, 10, 0};
    EXPECT_TRUE(Near(t.position(), {1, 10, 0}));
    cabin->transform().localScale = {2, 2, 2};
    EXPECT_TRUE(Near(t.position(), {2, 10, 0}));
    plane->transform().SetEulerAngles({0, 90, 0});  // +x turns to -z
    EXPECT_TRUE(Near(t.position(), {0, 10, -2}));
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
    t.localPosition = {0, 0, 1};
    EXPECT_TRUE(Near(t.position(), {2, 10, 0}));
    EXPECT_TRUE(Near(t.lossyScale(), {2, 2, 2}));

    // Moving under another parent, with and without keeping the world pose.
    SceneObject* cart = world.CreateObject("Cart");
    cart->transform().localPosition = {5, 0, 0};
    t.SetParent(&cart->transform());
    EXPECT_TRUE(Near(t.position(), {2, 10, 0}));
    EXPECT_TRUE(Near(t.localPosition, {-3, 10, 0}));
    t.SetParent(&cabin->transform(), false);  // the local pose is kept, so the world pose moves
    EXPECT_TRUE(Near(t.position(), {0, 30, 6}));
    t.SetParent(nullptr, false);
    EXPECT_TRUE(Near(t.position(), t.localPosition));

    // Setting the world position under a turned, scaled parent lands exactly there.
    t.SetParent(&cabin->transform());
    t.SetPosition({3, 4, 5});
    EXPECT_TRUE(Near(t.position(), {3, 4, 5}));
    EXPECT_TRUE(Near(Vector3(t.localToWorldMatrix()[3]), {3, 4, 5}));
}

TEST(TransformTest, AFreedParentsSuccessorIsNotMistakenForIt) {
    World world;
    SceneObject* child = world.CreateObject("Child");
    child->transform().localPosition = {1, 0, 0};
    for (int i = 0; i < 20; ++i) {
        SceneObject* p = world.CreateObject("Parent");
        p->transform().localPosition = {static_cast<float>(i), 0, 0};
        child->transform().SetParent(&p->transform(), false);
        EXPECT_TRUE(Near(child->transform().position(), {i + 1.0f, 0, 0}));
        child->transform().SetParent(nullptr, false);
        world.Destroy(p);  // the next parent may well sit at the same address
    }
}

}  // namespace
}  // namespace cab
