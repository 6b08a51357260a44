#include "game/collision/cc_edge_cast_info.h"

#include <cmath>

#include <gtest/gtest.h>

#include "collision_test_scene.h"

using namespace collision_test;
using qm::Vec3;

namespace {

// The character floats with its center at (0, 1): its head's top is at y = 2, its sides at
// x = ±0.25.
struct LedgeTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();

    ControlledCapsuleCollider& character() {
        auto& c = addCharacter(*world, {0.0f, 1.0f, 0.0f});
        c.UpdateContextInfo();
        return c;
    }
    // A tall block with its near face at x = face (on the side the sign of face gives).
    void block(float face, float top, const char* name = "Ledge") {
        const float side = face > 0.0f ? 1.0f : -1.0f;
        addBoxBelow(*world, {face + side * 0.5f, top, 0.0f}, {1.0f, 3.0f, 1.0f}, name);
    }
};

TEST_F(LedgeTest, BlockTopJustBelowTheHeadIsAGrabbableLedge) {
    block(0.25f, 1.8f);
    auto& c = character();
    const CEdgeCastInfo& edge = c.GetEdgeCastInfo();
    ASSERT_TRUE(c.IsTouchingEdge());
    EXPECT_VEC_NEAR(edge.GetEdgePoint(), Vec3(0.32f, 1.8f, 0.0f), kTol);
    EXPECT_EQ(edge.GetEdgeNormal(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(edge.GetWallNormal(), Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_VEC_NEAR(edge.GetUpDirection(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);
    EXPECT_VEC_NEAR(edge.GetProposedHeadPoint(), Vec3(0.0f, 1.55f, 0.0f), kTol);
    EXPECT_EQ(edge.GetEdgeTransform(), &world->find("Ledge")->transform());
}

TEST_F(LedgeTest, LedgeBelowTheDownwardReachIsNotFound) {
    block(0.25f, 1.5f);
    EXPECT_FALSE(character().IsTouchingEdge());
}

TEST_F(LedgeTest, HigherOfTwoLedgesWinsAndTheRightOneOnATie) {
    block(0.25f, 1.7f, "RightLedge");
    block(-0.25f, 1.8f, "LeftLedge");
    auto& c = character();
    ASSERT_TRUE(c.IsTouchingEdge());
    EXPECT_EQ(c.GetEdgeCastInfo().GetEdgeTransform(), &world->find("LeftLedge")->transform());
    EXPECT_EQ(c.GetEdgeCastInfo().GetWallNormal(), Vec3(1.0f, 0.0f, 0.0f));

    auto w = makeWorld();
    world.swap(w);
    block(0.25f, 1.8f, "RightLedge");
    block(-0.25f, 1.8f, "LeftLedge");
    auto& tie = character();
    ASSERT_TRUE(tie.IsTouchingEdge());
    EXPECT_EQ(tie.GetEdgeCastInfo().GetEdgeTransform(), &world->find("RightLedge")->transform());
}

TEST_F(LedgeTest, SomethingBetweenTheHeadAndTheLedgeBlocksIt) {
    block(0.25f, 1.8f);
    addBox(*world, {0.15f, 2.05f, 0.0f}, {0.1f, 0.1f, 1.0f}, 0.0f, "Ceiling piece");
    EXPECT_FALSE(character().IsTouchingEdge());
}

TEST_F(LedgeTest, TopSlopingBeyondTheGrabAngleIsNotGrabbable) {
    // A top face turned 50°, crossing x = 0.32 at y ≈ 1.7 and clear of the side probes.
    addSlab(*world, {0.4f, 1.8f, 0.0f}, 50.0f, {0.3f, 1.0f, 1.0f});
    EXPECT_FALSE(character().IsTouchingEdge());
}

TEST_F(LedgeTest, FloorLikeSurfaceUnderTheLedgeIsNoWall) {
    // A thin ledge above the head's center line, out of the side probes' reach, and a 30°
    // slope where the wall under it would be.
    addBox(*world, {0.81f, 1.79f, 0.0f}, {1.0f, 0.02f, 1.0f}, 0.0f, "Thin ledge");
    addSlab(*world, {0.7f, 1.75f, 0.0f}, 30.0f, {0.3f, 1.0f, 1.0f});
    EXPECT_FALSE(character().IsTouchingEdge());
}

TEST_F(LedgeTest, WallLeaningTowardTheCharacterMovesTheGrabPointBack) {
    // A block turned 15° whose top-left corner overhangs its own face below; it is beyond
    // the side probes' reach, so the probe frame stays upright.
    const Vec3 corner(0.24f, 2.02f, 0.0f);
    const qm::Quat turn = qm::Quat::euler(0.0f, 0.0f, 15.0f);
    addBox(*world, corner - turn * Vec3(-0.5f, 0.3f, 0.0f), {1.0f, 0.6f, 1.0f}, 15.0f, "Block");
    auto& c = character();
    const CEdgeCastInfo& edge = c.GetEdgeCastInfo();
    ASSERT_TRUE(edge.m_HasHitEdge);
    EXPECT_FALSE(c.GetSideCastInfo().m_HasHitSide);
    const Vec3 face = turn * Vec3::left();
    EXPECT_VEC_NEAR(edge.GetWallNormal(), face, kTol);
    // The hanging head keeps one radius from the wall, the grab point lies h behind the corner.
    EXPECT_NEAR(Vec3::dot(edge.GetProposedHeadPoint() - corner, face), 0.25f, kTol);
    EXPECT_NEAR(Vec3::dot(edge.GetEdgePoint() - corner, face), -0.07f, kTol);
}

TEST_F(LedgeTest, NoLedgeWithoutRoomToHang) {
    addFloor(*world);  // the hanging capsule would reach into it
    block(0.25f, 1.8f);
    EXPECT_FALSE(character().IsTouchingEdge());
}

}  // namespace

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A steep narrow block (a tilted lip) seen from around its top: wherever the probes land,
// including the correction ray meeting the ledge's own top, the proposal stays finite.
TEST_F(LedgeTest, ASteepLedgeNeverProposesAPointAtInfinity) {
    int ledges = 0;
    for (float degrees : {-65.0f, -55.0f, -45.0f, 45.0f, 55.0f, 65.0f}) {
        auto w = makeWorld();
        world.swap(w);
        addBox(*world, {0.0f, 0.0f, 0.0f}, {0.3f, 1.0f, 1.0f}, degrees, "Lip");
        auto& c = addCharacter(*world, {3.0f, 3.0f, 0.0f});
        for (float x = -1.2f; x <= 1.2f; x += 0.05f)
            for (float y = -1.6f; y <= 0.4f; y += 0.05f) {
                c.SetPosition({x, y, 0.0f});
                c.UpdateContextInfo();
                const CEdgeCastInfo& edge = c.GetEdgeCastInfo();
                ASSERT_TRUE(finite(c.GetCapsuleTransform().GetPosition())) << degrees << " at " << x << ", " << y;
                if (!c.IsTouchingEdge()) continue;
                ++ledges;
                ASSERT_TRUE(finite(edge.GetProposedHeadPoint())) << degrees << " at " << x << ", " << y;
                ASSERT_TRUE(finite(edge.GetEdgePoint()));
            }
    }
    EXPECT_GT(ledges, 0) << "the sweep meets the ledge";
}

}  // namespace
