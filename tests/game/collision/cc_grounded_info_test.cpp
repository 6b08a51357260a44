#include "game/collision/cc_grounded_info.h"

#include <cmath>

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "engine/physics/rigidbody.h"

using namespace collision_test;
using qm::Vec2;
using qm::Vec3;

namespace {

struct GroundTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();

    // A character whose lower hemisphere rests `gap` above a surface through `point` with
    // the given (unit) normal.
    ControlledCapsuleCollider& standOn(Vec3 point, Vec3 normal, float gap = 0.01f) {
        const Vec3 downCenter = point + normal * (0.25f + gap);
        auto& c = addCharacter(*world, downCenter + Vec3(0.0f, 0.75f, 0.0f));
        c.UpdateContextInfo();
        return c;
    }
};

TEST_F(GroundTest, LevelFloorGrounds) {
    addFloor(*world);
    auto& c = standOn({0.0f, 0.0f, 0.0f}, Vec3::up());
    const CGroundedInfo& g = c.GetGroundedInfo();
    ASSERT_TRUE(g.m_IsGrounded);
    EXPECT_EQ(g.GetNormal(), Vec2(0.0f, 1.0f));
    EXPECT_VEC_NEAR(g.GetPoint(), Vec3(0.0f, 0.0f, 0.0f), kTol);
    EXPECT_EQ(g.GetGroundTransform(), &world->find("Floor")->transform());
    EXPECT_VEC_NEAR(g.GetWalkDirection({-3.0f, 0.0f}), Vec2(-1.0f, 0.0f), 1e-6f);
    EXPECT_EQ(g.GetWalkDirection({0.0f, 5.0f}), Vec2(0.0f, 0.0f));
    EXPECT_FALSE(g.IsDangling());
}

// Slopes ground only as faces of objects turned in the game plane.
TEST_F(GroundTest, SlopesGroundBelowTheMaximumAngleAndOnlyOnTurnedObjects) {
    struct Case {
        float degrees;
        bool turnedObject;
        bool grounded;
    };
    const Case cases[] = {
        {30.0f, true, true},
        {30.0f, false, false},  // the same incline on an unturned body
        {46.0f, true, false},
        {60.0f, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.degrees);
        auto w = makeWorld();
        world.swap(w);
        const Vec3 normal = qm::Quat::euler(0.0f, 0.0f, k.degrees) * Vec3::up();
        qm::GameObject& slab = addSlab(*world, {0.0f, 0.0f, 0.0f}, k.degrees);
        if (!k.turnedObject) {
            // The body's object is unturned; the sloped box is its turned child.
            qm::GameObject& body = world->createObject("Body");
            body.addComponent<qm::Rigidbody>();
            slab.transform().setParent(&body.transform(), true);
        }
        auto& c = standOn({0.0f, 0.0f, 0.0f}, normal);
        EXPECT_EQ(c.IsGrounded(), k.grounded);
        if (k.grounded) {
            EXPECT_VEC_NEAR(c.GetGroundedInfo().GetNormal(), normal.xy(), kTol);
            EXPECT_VEC_NEAR(c.GetGroundedInfo().GetWalkDirection({2.0f, 0.0f}),
                            Vec2(std::cos(k.degrees * 0.0174532925f), std::sin(k.degrees * 0.0174532925f)), kTol);
        }
    }
}

TEST_F(GroundTest, ContactAboveTheLowerHemisphereCenterIsNoGround) {
    // A step whose top lies 0.05 above the lower hemisphere's center, under the axis.
    addBoxBelow(*world, {0.4f, 0.3f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Step");
    auto& c = addCharacter(*world, {0.0f, 1.0f, 0.0f});
    c.UpdateContextInfo();
    EXPECT_FALSE(c.IsGrounded());
}

TEST_F(GroundTest, EqualDistancesGoToTheFirstHitTheEngineLists) {
    addBoxBelow(*world, {-2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f}, "First");
    addBoxBelow(*world, {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f}, "Second");
    auto& c = standOn({0.0f, 0.0f, 0.0f}, Vec3::up());
    ASSERT_TRUE(c.IsGrounded());
    EXPECT_EQ(c.GetGroundedInfo().GetGroundTransform(), &world->find("First")->transform());
}

TEST_F(GroundTest, RimOnABlockEdgeGroundsAndDangles) {
    // A block turned a quarter about z (axis-aligned, but turned): its corner contact with
    // the rim counts as ground; nothing lies straight below the hemisphere's center.
    addBox(*world, {-1.0f, -0.5f, 0.0f}, {1.0f, 2.0f, 1.0f}, 90.0f, "Block");  // top y = 0, edge x = 0
    auto& c = addCharacter(*world, {0.1f, 0.23f + 0.75f, 0.0f});
    c.UpdateContextInfo();
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_TRUE(c.GetGroundedInfo().IsDangling());
}

TEST_F(GroundTest, LeavingTheGroundKeepsOnlyTheLastGroundObject) {
    addFloor(*world);
    auto& c = standOn({0.0f, 0.0f, 0.0f}, Vec3::up());
    ASSERT_TRUE(c.IsGrounded());
    c.SetPosition({0.0f, 5.0f, 0.0f});
    c.UpdateContextInfo();
    const CGroundedInfo& g = c.GetGroundedInfo();
    EXPECT_FALSE(g.m_IsGrounded);
    EXPECT_EQ(g.GetPoint(), Vec3::zero());
    EXPECT_EQ(g.GetNormal(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(g.GetWalkDirection({3.0f, 0.0f}), Vec2(0.0f, 0.0f));
    EXPECT_EQ(g.GetGroundTransform(), &world->find("Floor")->transform());
}

}  // namespace
