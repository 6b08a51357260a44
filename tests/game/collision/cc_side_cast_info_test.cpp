/*
 * Checks what a capsule character learns about surfaces beside it: side normal, distance, touched
 * transform and the number of wall rays that strike. The tests add their boxes first and then call
 * character(), which refreshes the context at once; geometry added later would go unseen until
 * another refresh. Expected numbers follow from the default capsule, whose sides lie at x = ±0.25
 * and whose hemisphere centers lie at y = 0.25 and 1.75.
 */
#include "game/collision/cc_side_cast_info.h"

#include <gtest/gtest.h>

#include "collision_test_scene.h"

using namespace collision_test;
using qm::Vec2;
using qm::Vec3;

namespace {

struct SideTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();

    ControlledCapsuleCollider& character(Vec3 position = {0.0f, 1.0f, 0.0f}) {
        auto& c = addCharacter(*world, position);
        c.UpdateContextInfo();
        return c;
    }
    // A wall whose face toward the character is at x = faceX, spanning [bottom, top].
    qm::GameObject& wallRight(float faceX, float bottom, float top, const char* name = "Right") {
        // The box is 1 wide, so its center lies 0.5 beyond the face: faceX = 0.25 puts the center
        // at 0.75 and the face against the capsule's side.
        return addBox(*world, {faceX + 0.5f, (bottom + top) * 0.5f, 0.0f}, {1.0f, top - bottom, 1.0f}, 0.0f, name);
    }
    qm::GameObject& wallLeft(float faceX, float bottom, float top, const char* name = "Left") {
        return addBox(*world, {faceX - 0.5f, (bottom + top) * 0.5f, 0.0f}, {1.0f, top - bottom, 1.0f}, 0.0f, name);
    }
};

TEST_F(SideTest, FullHeightWallIsTouchedCompletely) {
    wallRight(0.25f, -2.0f, 4.0f);
    auto& c = character();
    const CSideCastInfo& side = c.GetSideCastInfo();
    ASSERT_TRUE(side.m_HasHitSide);
    EXPECT_EQ(side.GetSideNormal(), Vec2(-1.0f, 0.0f));
    EXPECT_NEAR(side.GetDistance(), 0.0f, kTol);
    EXPECT_EQ(side.GetWallTransform(), &world->find("Right")->transform());
    EXPECT_EQ(side.m_WallCastCount, 3);
    EXPECT_TRUE(c.IsCompletelyTouchingWall());
    EXPECT_TRUE(c.IsPartiallyTouchingWall());
}

TEST_F(SideTest, WallCoverageDecidesPartialAndCompleteTouching) {
    struct Case {
        float top;
        int rays;
        bool partially;
        bool completely;
    };
    // Rays at the heights 0.25, 1.0 and 1.75 of a character standing on y = 0.
    const Case cases[] = {{0.5f, 1, false, false}, {1.2f, 2, true, false}, {3.0f, 3, true, true}};
    // A top of 0.5 stops only the lowest ray, 1.2 also the one at 1.0, and 3.0 all three. One
    // struck ray is not yet a partial touch; two are.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        auto w = makeWorld();
        // After the swap w holds the previous world and destroys it when the iteration ends, so a
        // character reference must not outlive its iteration.
        world.swap(w);
        addFloor(*world);
        wallRight(0.25f, 0.0f, k.top);
        auto& c = character();
        ASSERT_TRUE(c.GetSideCastInfo().m_HasHitSide);
        EXPECT_EQ(c.GetSideCastInfo().m_WallCastCount, k.rays);
        EXPECT_EQ(c.IsPartiallyTouchingWall(), k.partially);
        EXPECT_EQ(c.IsCompletelyTouchingWall(), k.completely);
    }
}

TEST_F(SideTest, SlopesAndOverhangsBesideTheCharacterAreNoWalls) {
    struct Case {
        const char* name;
        Vec3 nearest;  // the capsule point the surface passes 0.02 inside of
        float degrees;
    };
    // The slope dents the lower hemisphere, the overhang the upper one.
    const Case cases[] = {{"slope 30", {0.0f, 0.25f, 0.0f}, 30.0f}, {"overhang 120", {0.0f, 1.75f, 0.0f}, 120.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto w = makeWorld();
        world.swap(w);
        const Vec3 normal = qm::Quat::euler(0.0f, 0.0f, k.degrees) * Vec3::up();
        // The 0.23 is measured from a hemisphere's center, which leaves the face 0.02 inside the
        // 0.25 radius. For 30 degrees the normal is (-0.5, 0.866) and the face passes through
        // about (0.115, 0.051).
        addSlab(*world, k.nearest - normal * 0.23f, k.degrees, {1.0f, 1.0f, 1.0f});
        auto& c = character();
        const CSideCastInfo& side = c.GetSideCastInfo();
        ASSERT_TRUE(side.m_HasHitSide);
        EXPECT_VEC_NEAR(side.GetSideNormal(), normal.xy(), kTol);
        // A side hit and a wall are separate results: the surface is reported with its normal, yet
        // no wall ray counts.
        EXPECT_EQ(side.m_WallCastCount, 0);
    }
}

TEST_F(SideTest, NearerSideWinsAndTheLeftOneOnATie) {
    // The gaps are 0.03 on the right and 0.01 on the left, both within the default side margin of
    // 0.05.
    wallRight(0.28f, -2.0f, 4.0f);
    wallLeft(-0.26f, -2.0f, 4.0f);
    auto& c = character();
    EXPECT_EQ(c.GetSideCastInfo().GetSideNormal(), Vec2(1.0f, 0.0f));
    EXPECT_NEAR(c.GetSideCastInfo().GetDistance(), 0.01f, kTol);

    auto w = makeWorld();
    world.swap(w);
    wallRight(0.27f, -2.0f, 4.0f);
    wallLeft(-0.27f, -2.0f, 4.0f);
    auto& tie = character();
    EXPECT_EQ(tie.GetSideCastInfo().GetSideNormal(), Vec2(1.0f, 0.0f));
}

TEST_F(SideTest, CrouchedCharacterMeasuresTheWallOverItsStandingHeight) {
    // The nearest piece, beside the lower hemisphere, and a piece at head height when
    // standing; nothing in between.
    addFloor(*world);
    wallRight(0.255f, 0.0f, 0.5f, "Low");
    wallRight(0.27f, 1.5f, 2.5f, "High");
    auto& c = character();
    // Shrinking from the bottom keeps the lower center at 0.25 and brings the upper one down to
    // 1.0, so the capsule ends at 1.25, below the "High" piece. Rays spread over this crouched
    // height would strike only "Low".
    c.SetLength(0.75f, CapsuleResizeMethod::FromBottom, CapsuleResizeMethod::None);
    c.UpdateContextInfo();
    const CSideCastInfo& side = c.GetSideCastInfo();
    ASSERT_TRUE(side.m_HasHitSide);
    EXPECT_EQ(side.GetWallTransform(), &world->find("Low")->transform());
    // Rays at 0.25, 1.0 and 1.75 (the standing capsule), not up to the crouched top.
    EXPECT_EQ(side.m_WallCastCount, 2);
    EXPECT_TRUE(c.IsPartiallyTouchingWall());
}

TEST_F(SideTest, BlendedNormalAtAConvexCornerIsReplacedByTheFace) {
    // A block whose top-left corner (0.21, 0.1) meets the probe's lower hemisphere.
    addBoxBelow(*world, {0.71f, 0.1f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Block");
    auto& c = character();
    const CSideCastInfo& side = c.GetSideCastInfo();
    ASSERT_TRUE(side.m_HasHitSide);
    // The corner is about 0.258 from the lower center, and the line between them would give a
    // normal near (-0.81, 0.58). The top face's own normal is expected instead, exactly.
    EXPECT_EQ(side.GetSideNormal(), Vec2(0.0f, 1.0f));
    EXPECT_NEAR(side.GetSidePoint().y, 0.1f, kTol);
    EXPECT_EQ(side.m_WallCastCount, 0);
}

}  // namespace
