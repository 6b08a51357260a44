// Wall run, wall slide, wall climb, wall stick, wall jump and edge jump beside a tall wall.
#include <gtest/gtest.h>

#include <cmath>

#include "ability_test_scene.h"
#include "game/control/edge_jump_module.h"
#include "game/control/wall_run_module.h"

using namespace ability_test;

namespace {

Json wallRun() {
    return module("WallRunModule", 45, "WallRun",
                  {{"m_WallRunGravity", 30}, {"m_WallRunForce", 6}, {"m_DisableWhenBelowVelocity", true},
                   {"m_MinimumUpVelocityOnStart", 1}, {"m_AllowOnlyWhenJustTouchingWall", true}});
}
Json wallSlide() {
    return module("WallSlidingModule", 40, "WallSlide",
                  {{"m_SlideFriction", 17}, {"m_SlideGravity", 20}, {"m_EscapeCornerRaycastDistance", 0.5},
                   {"m_EscapeVelocity", 30}, {"m_HonorJumpCut", true}});
}
Json wallJump() {
    return module("WallJumpModule", 70, "WallJump",
                  {{"m_JumpVelocity", 16}, {"m_JumpAlignedToWallFactor", 0.5}, {"m_ResetVerticalSpeedIfFalling", true}});
}

// The floor, and a tall wall whose face is at x = 1; the character starts 0.03 from it.
struct WallTest : AbilityTest {
    Character c;
    WallTest() {
        collision_test::addFloor(*world);
        collision_test::addBox(*world, {1.5f, 10.0f, 0.0f}, {1.0f, 20.0f, 1.0f}, 0.0f, "Wall");
    }
    void make(const std::vector<Json>& templates, Vec3 at = {0.72f, 1.0f, 0.0f}) {
        c = addCharacter(*world, at, templates);
        step(*world, 10);
    }
    // Puts the character in the air with a velocity, for the next step.
    void launch(Vec3 at, Vec2 velocity) {
        c.controller->SetPosition(at);
        c.collider->SetVelocity(velocity);
    }
    // In the air away from the wall for a step, then beside it: a fresh contact well after
    // the last grounded step.
    void launchAtWall(float y, Vec2 velocity) {
        launch({-3.0f, y, 0.0f}, Vec2::zero());
        step(*world);
        launch({0.72f, y, 0.0f}, velocity);
    }
};

TEST_F(WallTest, ARunStartsOnTheFirstContactInTheAirAndOnlyOncePerContact) {
    make({wallRun()});
    launchAtWall(6.0f, {0.0f, 4.0f});
    step(*world);
    ASSERT_EQ(c.running(), "WallRun");
    EXPECT_NEAR(c.vel().y, 4.0f + 6.0f - 30.0f * 0.02f, 1e-3f);  // boost, then the wall's gravity
    // It runs until the speed up the wall falls to the minimum.
    float last = c.vel().y;
    for (int i = 0; i < 40 && c.running() == "WallRun"; ++i) {
        last = c.vel().y;
        step(*world);
    }
    EXPECT_GT(last, 1.0f);
    EXPECT_LE(c.vel().y, 1.0f);
    EXPECT_EQ(c.running(), "");
    // Still touching the same wall: no new run, however fast.
    c.collider->SetVelocity({0.0f, 8.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");
    // Away from the wall for a step, then back: a new contact.
    launchAtWall(6.0f, {0.0f, 8.0f});
    step(*world);
    EXPECT_EQ(c.running(), "WallRun");
}

TEST_F(WallTest, ASlideHoldsTheCharacterOnTheWallAndLetsGoNearTheFloor) {
    make({wallSlide()});
    launchAtWall(8.0f, {0.0f, 0.0f});
    step(*world);
    ASSERT_EQ(c.running(), "WallSlide");
    float released = 0.0f;
    for (int i = 0; i < 400 && c.running() == "WallSlide"; ++i) {
        released = c.pos().y;
        step(*world);
    }
    ASSERT_EQ(c.running(), "");
    // Friction 17 against gravity 20: a slow slide (about 3 per second per second).
    EXPECT_GT(c.vel().y, -8.0f);
    // The floor came within the radius plus the probe length below the lower sphere's center.
    EXPECT_LT(released - 0.75f, 0.25f + 0.5f + 0.2f);
    EXPECT_GT(released - 0.75f, 0.25f + 0.5f);
}

TEST_F(WallTest, TheEscapePushesOffAVerticalWallButNeverOffOneFacingUpwards) {
    struct Case {
        float degrees;  // of the wall's face normal from up
        bool escapes;
    };
    for (const Case k : {Case{90.0f, true}, Case{80.0f, false}}) {
        SCOPED_TRACE(k.degrees);
        freshWorld();
        collision_test::addFloor(*world);
        collision_test::addSlab(*world, {1.0f, 10.0f, 0.0f}, k.degrees, {30.0f, 1.0f, 1.0f}, "Wall");
        c = addCharacter(*world, {-5.0f, 1.0f, 0.0f}, {wallSlide()});
        step(*world, 10);
        // Drift into the wall high up until the slide takes hold, then push away from it.
        holdMove(*world, c, {1.0f, 0.0f});
        launch({0.2f, 8.0f, 0.0f}, {3.0f, 8.0f});
        for (int i = 0; i < 60 && c.running() != "WallSlide"; ++i) step(*world);
        ASSERT_EQ(c.running(), "WallSlide");
        holdMove(*world, c, {-1.0f, 0.0f});
        ASSERT_EQ(c.running(), "WallSlide");
        const float before = c.pos().x;
        step(*world);
        EXPECT_EQ(c.pos().x < before - 1e-3f, k.escapes) << c.pos().x << " from " << before;
    }
}

TEST_F(WallTest, WallClimbMovesOnlyWithTheStickUpOrDown) {
    make({module("WallClimbModule", 44, "WallClimb", {{"m_Speed", 4}})});
    launchAtWall(6.0f, {0.0f, 0.0f});
    step(*world);
    ASSERT_EQ(c.running(), "WallClimb");
    holdMove(*world, c, {0.0f, 0.0f});
    step(*world);
    EXPECT_EQ(c.vel(), Vec2(0.0f, 0.0f));  // no gravity while hanging
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "LedgeHang");
    holdMove(*world, c, {1.0f, 0.1f});  // sideways into the wall
    const Vec3 at = c.pos();
    step(*world, 3);
    EXPECT_VEC_NEAR(c.pos(), at, 1e-4f);
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "WallRun");  // |y| of the stick is past 0.05
    holdMove(*world, c, {0.0f, 1.0f});
    step(*world);
    EXPECT_VEC_NEAR(c.vel(), Vec2(0.0f, 4.0f), 1e-4f);
}

TEST_F(WallTest, WallStickHoldsOnlyWhileTheStickPointsIntoTheWall) {
    make({module("WallStickModule", 42, "WallStick")});
    holdMove(*world, c, {1.0f, 0.0f});
    launchAtWall(6.0f, {0.0f, -3.0f});
    step(*world, 5);
    EXPECT_EQ(c.running(), "WallStick");
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "WallSlide");
    EXPECT_EQ(c.vel(), Vec2(0.0f, 0.0f));
    EXPECT_NEAR(c.pos().x, 0.75f, 1e-3f);  // pressed against the wall
    holdMove(*world, c, {0.0f, 0.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");
    EXPECT_LT(c.vel().y, 0.0f);
}

TEST_F(WallTest, AWallJumpLeavesBetweenUpAndTheWallNormalForOneStep) {
    make({wallJump(), wallSlide()});
    launchAtWall(8.0f, {0.0f, -2.0f});
    step(*world, 3);
    ASSERT_EQ(c.running(), "WallSlide");
    c.press("Jump");
    step(*world);
    const float s = 16.0f * std::sqrt(0.5f);
    EXPECT_VEC_NEAR(c.vel(), Vec2(-s, s), 1e-3f);  // the falling speed along the wall is not inherited
    EXPECT_EQ(c.running(), "");                       // over after its one step
    EXPECT_FALSE(c.controller->GetJumpIsCached());
}

// A ledge on the character's right whose top is 0.2 below the top of its head, optionally
// with a ceiling just over its head.
struct EdgeJumpTest : AbilityTest {
    Character c;
    void make(bool blocked) {
        freshWorld();
        collision_test::addBox(*world, {2.0f, 1.9f, 0.0f}, {2.5f, 3.8f, 1.0f}, 0.0f, "Ledge");  // face x = 0.75, top 3.8
        // 0.3 over the head: too low for the 0.35 lift of an edge jump.
        if (blocked) collision_test::addBox(*world, {-0.5f, 4.8f, 0.0f}, {2.0f, 1.0f, 1.0f}, 0.0f, "Ceiling");
        c = addCharacter(*world, {0.47f, 3.0f, 0.0f}, {module("EdgeJumpModule", 90, "EdgeJump", {{"m_JumpVelocity", 14}}),
                                                     wallJump()});
        c.controller->LockMovement(true);
        step(*world, 10);
        c.controller->LockMovement(false);
        c.collider->UpdateContextInfo();
        ASSERT_TRUE(c.collider->IsTouchingEdge());
    }
};

TEST_F(EdgeJumpTest, HopsOverTheLedgeWhenThereIsRoomAndLeavesTheJumpToTheWallJumpOtherwise) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        make(blocked);
        const Vec3 before = c.pos();
        c.press("Jump");
        step(*world);
        if (!blocked) {
            EXPECT_VEC_NEAR(c.vel(), Vec2(0.0f, 14.0f), 1e-3f);
            EXPECT_GT(c.pos().y, before.y + 0.35f - 1e-3f);  // placed 0.35 up, then the jump's step
        } else {
            const float s = 16.0f * std::sqrt(0.5f);
            EXPECT_VEC_NEAR(c.vel(), Vec2(-s, s), 1e-3f);
        }
    }
}

}  // namespace
