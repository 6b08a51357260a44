// Crouch, slide, sprint, dash, double jump, drop-down and swim on small courses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ability_test_scene.h"
#include "engine/log/log_capture.h"
#include "engine/physics/box_collider.h"
#include "game/control/crouching_module.h"
#include "game/control/dash_module.h"
#include "game/control/double_jump_module.h"
#include "game/control/sliding_module.h"
#include "game/control/sprint_module.h"
#include "game/control/swim_module.h"
#include "game/world/one_way_platform.h"

using namespace ability_test;

namespace {

const Vec2 kDown(0.0f, -1.0f);
const Vec2 kRight(1.0f, 0.0f);

Json crouch(float crouchTime = 0.09f) {
    return module("CrouchingModule", 20, "Crouch",
                  {{"m_CrouchHeight", 0.5}, {"m_CrouchAcceleration", 60}, {"m_MaxCrouchSpeed", 4},
                   {"m_CrouchBrakeDeceleration", 60}, {"m_CrouchFriction", 10}, {"crouchTime", crouchTime}});
}
Json slide() {
    return module("SlidingModule", 30, "Slide",
                  {{"m_SlideHeight", 0.5}, {"m_SlideFriction", 10}, {"m_SlideGravity", 40},
                   {"m_SpeedNeededToStart", 8}, {"m_LowestPossibleSlideSpeed", 3}});
}

// A ceiling over x 2..30 with its bottom at y = 1.4: room to crouch, not to stand.
void addLowCeiling(qm::World& world) {
    collision_test::addBox(world, {16.0f, 2.4f, 0.0f}, {28.0f, 2.0f, 1.0f}, 0.0f, "Ceiling");
}

struct MovementTest : AbilityTest {
    Character c;
    MovementTest() { collision_test::addFloor(*world); }
    // Settles for a few steps: a jump is refused in the first 0.12 s of a world's time, as
    // if one had just started.
    void make(const std::vector<Json>& templates, Vec3 at = {0.0f, 1.0f, 0.0f}, Json inputs = allInputs()) {
        c = addCharacter(*world, at, templates, std::move(inputs));
        step(*world, 10);
    }
};

TEST_F(MovementTest, CrouchStartsOnceMoveHasPointedDownLongEnoughAndCountsAgainAfterARelease) {
    make({crouch()});
    auto& m = *c.module<CrouchingModule>("Crouch");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        holdMove(*world, c, kDown);
        // The timer advances at each of the step's two selections: 0.04, 0.08, then past 0.09.
        step(*world);
        EXPECT_EQ(c.running(), "");
        EXPECT_NEAR(m.crouchTempTime, 0.04f, 1e-5f);
        step(*world);
        EXPECT_EQ(c.running(), "");
        step(*world);
        EXPECT_EQ(c.running(), "Crouch");
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 0.5f);
        EXPECT_NEAR(c.collider->GetDownCenter().y, 0.25f, 1e-4f);  // shrunk from the bottom
        holdMove(*world, c, Vec2::zero());
        step(*world);
        EXPECT_EQ(c.running(), "");
        EXPECT_EQ(m.crouchTempTime, 0.0f);
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 1.5f);
    }
}

TEST_F(MovementTest, ACrouchedCharacterUnderALowCeilingStaysCrouchedUntilThereIsRoom) {
    addLowCeiling(*world);
    make({crouch()});
    c.press("Crouch");
    step(*world, 2);
    ASSERT_EQ(c.running(), "Crouch");
    c.controller->SetPosition({5.0f, 0.5f, 0.0f});
    c.release("Crouch");
    step(*world, 3);
    EXPECT_EQ(c.running(), "Crouch");
    EXPECT_FALSE(c.module<CrouchingModule>("Crouch")->CanEnd());
    c.controller->SetPosition({-3.0f, 0.5f, 0.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");
    EXPECT_NEAR(c.pos().y, 1.0f, 1e-3f);
}

TEST_F(MovementTest, CrouchDoesNotApplyWhileTheCharacterDanglesOverAnEdge) {
    make({crouch()});
    c.controller->LockMovement(true);  // the module is asked by hand, never started
    c.press("Crouch");
    step(*world);
    auto& m = *c.module<CrouchingModule>("Crouch");
    EXPECT_TRUE(m.IsApplicable());
    // The rim on the corner of a turned block: grounded, nothing under the middle.
    collision_test::addBox(*world, {-11.0f, 9.5f, 0.0f}, {1.0f, 2.0f, 1.0f}, 90.0f, "Block");  // top y = 10, edge x = -10
    c.controller->SetPosition({-9.9f, 10.98f, 0.0f});
    ASSERT_EQ(c.controller->GetCurrentSpriteState(), "Dangling");
    EXPECT_FALSE(m.IsApplicable());
}

TEST_F(MovementTest, CrouchReportsIdleOrMovingStates) {
    make({crouch()});
    c.press("Crouch");
    step(*world, 2);
    auto& m = *c.module<CrouchingModule>("Crouch");
    EXPECT_EQ(m.GetSpriteState(), "CrouchIdle");
    c.collider->SetVelocity({0.5f, 0.0f});
    EXPECT_EQ(m.GetSpriteState(), "Crouch");
}

TEST_F(MovementTest, ASlideNeedsItsStartingSpeedAndStopsBelowTheLowestSpeed) {
    for (const float start : {7.9f, 8.0f}) {
        SCOPED_TRACE(start);
        freshWorld();
        collision_test::addFloor(*world);
        make({slide()}, {-15.0f, 1.0f, 0.0f});
        c.collider->SetVelocity({start, 0.0f});
        c.press("Crouch");
        step(*world);
        EXPECT_EQ(c.running(), start >= 8.0f ? "Slide" : "");
        if (c.running() != "Slide") continue;
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 0.5f);
        float before = c.vel().length();
        for (int i = 0; i < 200 && c.running() == "Slide"; ++i) {
            before = c.vel().length();
            step(*world);
        }
        // It ends in the selection after the movement that took the speed below 3.
        EXPECT_GE(before, 3.0f);
        EXPECT_LT(c.vel().length(), 3.0f);
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 1.5f);
    }
}

TEST_F(MovementTest, ASlideUnderALowCeilingHandsOverToCrouchOrRefusesToEndWithoutOne) {
    for (const bool withCrouch : {true, false}) {
        SCOPED_TRACE(withCrouch);
        freshWorld();
        collision_test::addFloor(*world);
        addLowCeiling(*world);
        std::vector<Json> templates{slide()};
        if (withCrouch) templates.push_back(crouch());
        make(templates);
        c.collider->SetVelocity({12.0f, 0.0f});
        c.press("Crouch");
        step(*world);
        ASSERT_EQ(c.running(), "Slide");
        step(*world, 80);
        EXPECT_GT(c.pos().x, 2.0f);  // under the ceiling
        EXPECT_EQ(c.running(), withCrouch ? "Crouch" : "Slide");
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 0.5f);
        EXPECT_NEAR(c.vel().x, 0.0f, 1e-4f);
    }
}

// The sandbox fault: a jump out of a slide under a low ceiling restored the full capsule
// inside the ceiling. No ability restores the full length where it does not fit: the jump
// waits for room, and an end forced under the ceiling keeps the short capsule until the
// first move with room.
TEST_F(MovementTest, NoAbilityRestoresTheFullCapsuleWhereItDoesNotFit) {
    addLowCeiling(*world);
    make({slide(), crouch()});
    c.collider->SetVelocity({14.0f, 0.0f});
    c.press("Crouch");
    step(*world, 20);
    ASSERT_EQ(c.running(), "Slide");
    ASSERT_GT(c.pos().x, 3.0f);
    c.press("Jump");
    for (int i = 0; i < 10; ++i) {
        step(*world);
        EXPECT_FLOAT_EQ(c.collider->GetLength(), 0.5f) << "step " << i;
        EXPECT_FALSE(c.collider->GetCapsuleTransform().IsBeingSquished(0.05f)) << "step " << i;
        EXPECT_LT(c.pos().y, 0.51f) << "no jump up into the ceiling";
    }
    c.release("Jump");
    c.release("Crouch");

    c.manager->ForceExitModules();  // as a respawn does
    EXPECT_EQ(c.running(), "");
    EXPECT_FLOAT_EQ(c.collider->GetLength(), 0.5f);
    EXPECT_TRUE(c.collider->IsWaitingToRestoreLength());
    c.controller->SetPosition({-3.0f, 0.5f, 0.0f});
    step(*world);
    EXPECT_FLOAT_EQ(c.collider->GetLength(), 1.5f) << "the first move with room restores it";
    EXPECT_FALSE(c.collider->IsWaitingToRestoreLength());
    EXPECT_TRUE(c.collider->GetCapsuleTransform().CanExistHere());
}

TEST_F(MovementTest, SprintStatesFollowSpeedAndInputDirection) {
    make({module("SprintModule", 10, "Sprint",
                 {{"m_SprintAcceleration", 120}, {"m_MaxSprintSpeed", 26}, {"m_SprintBrakeDeceleration", 100},
                  {"m_SprintFriction", 8}})});
    auto& m = *c.module<SprintModule>("Sprint");
    struct Case {
        Vec2 input;
        float speed;
        const char* state;
    };
    for (const Case k : {Case{{0.0f, 0.0f}, 6.0f, "BrakeRun"}, Case{{0.0f, 0.0f}, 4.0f, "Idle"},
                         Case{{-1.0f, 0.0f}, 6.0f, "BrakeRun"}, Case{{-1.0f, 0.0f}, 4.0f, "Sprint"},
                         Case{{1.0f, 0.0f}, 6.0f, "Sprint"}}) {
        SCOPED_TRACE(std::to_string(k.input.x) + " at " + std::to_string(k.speed));
        holdMove(*world, c, k.input);
        c.collider->SetVelocity({k.speed, 0.0f});
        EXPECT_EQ(m.GetSpriteState(), k.state);
    }
}

TEST_F(MovementTest, SprintWithoutItsInputReportsItAndNeverApplies) {
    make({module("SprintModule", 10, "Sprint")}, {0.0f, 1.0f, 0.0f},
         Json::array({direction("Move", 0.6f), button("Jump")}));
    qm::LogCapture log;
    step(*world);
    EXPECT_EQ(c.running(), "");
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Input for module Sprint not set up"));
}

struct DashTest : MovementTest {
    DashModule* dash = nullptr;
    // Dashes add to the velocity here, so a dash does not end the jump's rise.
    void makeDash(bool resetOnWall) {
        collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {400.0f, 1.0f, 1.0f}, "Long Floor");
        collision_test::addBox(*world, {6.0f, 5.0f, 0.0f}, {1.0f, 10.0f, 1.0f}, 0.0f, "Wall");  // face at x = 5.5
        make({module("DashModule", 85, "Dash",
                     {{"m_DashStrength", 20}, {"m_DashCooldown", 0.2}, {"m_ResetDashsAfterTouchingWall", resetOnWall},
                      {"m_OverridePreviousSpeed", false}})});
        dash = c.module<DashModule>("Dash");
    }
    // Presses "Dash" for one step; true when a dash started.
    bool tryDash() {
        const float before = dash->GetLastDashTime();
        c.press("Dash");
        step(*world);
        c.release("Dash");
        step(*world);
        return dash->GetLastDashTime() != before;
    }
    // Held, so that no jump cut shortens it.
    void jump() {
        c.press("Jump");
        step(*world, 2);
        ASSERT_FALSE(c.collider->IsGrounded());
    }
};

TEST_F(DashTest, OneDashPerAirborneStretchThenAgainAfterLanding) {
    makeDash(false);
    holdMove(*world, c, {-1.0f, 0.0f});  // aim away from the wall
    jump();
    const float before = c.vel().x;
    ASSERT_TRUE(tryDash());
    EXPECT_NEAR(c.vel().x, before - 20.0f, 1.1f);  // one step of air control at most besides
    step(*world, 12);                         // past the cooldown, still in the air
    ASSERT_FALSE(c.collider->IsGrounded());
    EXPECT_FALSE(dash->CanStartDash());
    EXPECT_FALSE(tryDash());
    for (int i = 0; i < 200 && !c.collider->IsGrounded(); ++i) step(*world);
    ASSERT_TRUE(c.collider->IsGrounded());
    step(*world, 12);
    EXPECT_TRUE(dash->CanStartDash());
    EXPECT_TRUE(tryDash());
}

TEST_F(DashTest, TouchingAWallRefillsTheDashOnlyWhenSoConfigured) {
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        freshWorld();
        collision_test::addFloor(*world);
        makeDash(reset);
        c.controller->SetPosition({4.0f, 1.0f, 0.0f});
        holdMove(*world, c, kRight);
        jump();
        ASSERT_TRUE(tryDash());  // into the wall
        step(*world, 12);
        ASSERT_TRUE(c.collider->IsPartiallyTouchingWall());
        ASSERT_FALSE(c.collider->IsGrounded());
        EXPECT_EQ(tryDash(), reset);
    }
}

TEST_F(MovementTest, AnAirJumpIsNotSpentWithinTheGraceTimeAfterWalkingOffALedge) {
    // A ledge at x = 0 with the floor far below.
    freshWorld();
    collision_test::addBoxBelow(*world, {-10.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 1.0f}, "Ledge");
    collision_test::addBoxBelow(*world, {0.0f, -30.0f, 0.0f}, {400.0f, 1.0f, 1.0f}, "Deep Floor");
    make({module("DoubleJumpModule", 55, "DoubleJump",
                 {{"m_UseNormalJumpVelocity", true}, {"m_AmountOfDoubleJumpsAllowed", 1}})},
         {-1.0f, 1.0f, 0.0f});
    auto& m = *c.module<DoubleJumpModule>("DoubleJump");
    holdMove(*world, c, kRight);
    for (int i = 0; i < 100 && c.collider->IsGrounded(); ++i) step(*world);
    ASSERT_FALSE(c.collider->IsGrounded());
    holdMove(*world, c, Vec2::zero());  // two steps off the ledge: inside the grace time
    auto jumpOnce = [this] {
        c.press("Jump");
        step(*world);
        c.release("Jump");
    };
    jumpOnce();
    EXPECT_EQ(c.vel().y, 32.0f);  // the default jump (no other force in its step)
    EXPECT_EQ(m.GetDoubleJumpsLeft(), 1);
    step(*world, 10);
    const float beforeAirJump = c.vel().y;
    jumpOnce();
    EXPECT_EQ(m.GetDoubleJumpsLeft(), 0);
    EXPECT_EQ(c.vel().y, std::max(0.0f, beforeAirJump) + 32.0f);
    step(*world, 10);
    const float beforeThird = c.vel().y;
    jumpOnce();
    EXPECT_LT(c.vel().y, beforeThird);  // none left: gravity only
    for (int i = 0; i < 300 && !c.collider->IsGrounded(); ++i) step(*world);
    step(*world);
    EXPECT_EQ(m.GetDoubleJumpsLeft(), 1);  // landing refills
}

// A one-way platform (x -3..3, top y = 0) above the floor at y = -5, with its pass zone just
// under it.
OneWayPlatform& addOneWayPlatform(qm::World& world) {
    qm::World::CreationBatch batch(world);
    qm::GameObject& solid = collision_test::addBoxBelow(world, {0.0f, 0.0f, 0.0f}, {6.0f, 0.3f, 1.0f}, "Platform");
    qm::GameObject& zone = world.createObject("Pass Zone", &solid.transform());
    zone.transform().setPosition({0.0f, -0.65f, 0.0f});
    auto& trigger = zone.addComponent<qm::BoxCollider>();
    trigger.isTrigger = true;
    trigger.setSize({6.0f, 0.7f, 1.0f});
    OneWayPlatform& platform = zone.addComponent<OneWayPlatform>();
    platform.m_PlatformCollider = solid.getComponent<qm::BoxCollider>();
    return platform;
}

TEST_F(MovementTest, DropDownFallsThroughAOneWayPlatformButIsAPlainJumpOnSolidGround) {
    freshWorld();
    collision_test::addFloor(*world, -5.0f);
    collision_test::addBoxBelow(*world, {10.0f, 0.0f, 0.0f}, {6.0f, 1.0f, 1.0f}, "Solid");
    OneWayPlatform& platform = addOneWayPlatform(*world);
    make({module("DropDownModule", 80, "DropDown", {{"m_JumpDownVelocity", 6}})}, {10.0f, 1.0f, 0.0f});
    c.press("Crouch");
    step(*world);
    c.press("Jump");
    step(*world);
    EXPECT_EQ(c.vel().y, 32.0f);  // solid ground: the cached jump was a default jump
    c.release("Jump");
    for (int i = 0; i < 300 && (!c.collider->IsGrounded() || c.vel().y != 0.0f); ++i) step(*world);

    c.controller->SetPosition({0.0f, 1.0f, 0.0f});
    step(*world, 2);
    ASSERT_TRUE(c.collider->IsGrounded());
    c.press("Jump");
    step(*world);
    EXPECT_LT(c.vel().y, -6.0f + 1e-3f);
    EXPECT_EQ(platform.GetIgnoredColliders().size(), 1u);
    for (int i = 0; i < 60; ++i) step(*world);
    EXPECT_NEAR(c.pos().y, -4.0f, 1e-3f);  // on the floor below
    EXPECT_TRUE(platform.GetIgnoredColliders().empty());  // closed again once out of the pass zone
    EXPECT_EQ(platform.m_PlatformCollider->gameObject().layer(), 0);
}

struct SwimTest : MovementTest {
    SwimModule* swim = nullptr;
    // Water x -5..5 from y = -10 up to y = 0, on layer 4.
    void makeWater() {
        {
            qm::World::CreationBatch batch(*world);
            qm::GameObject& water = world->createObject("Water");
            water.setLayer(4);
            water.transform().setPosition({0.0f, -5.0f, 0.0f});
            auto& box = water.addComponent<qm::BoxCollider>();
            box.isTrigger = true;
            box.setSize({10.0f, 10.0f, 1.0f});
        }
        make({module("SwimModule", 60, "Swim",
                     {{"m_WaterLayer", 16}, {"m_SwimRadius", 0.3}, {"m_Gravity", 6}, {"m_Acceleration", 40},
                      {"m_MaxSpeed", 6}, {"m_Deceleration", 12}, {"m_Friction", 2}, {"m_MinExitVel", 14}})},
             {0.0f, -1.0f, 0.0f});
        swim = c.module<SwimModule>("Swim");
    }
};

TEST_F(SwimTest, LeavingTheWaterPushingOutRaisesTheSpeedToTheMinimum) {
    freshWorld();
    makeWater();
    EXPECT_EQ(c.running(), "Swim");
    EXPECT_TRUE(c.controller->inWater);
    holdMove(*world, c, {0.0f, 1.0f});
    std::optional<Vec2> exit;
    for (int i = 0; i < 100 && !exit; ++i) {
        step(*world);
        if (c.running() != "Swim") exit = c.vel();
    }
    ASSERT_TRUE(exit);
    EXPECT_FALSE(c.controller->inWater);
    // Raised to 14 by the selection after the movement that left the water.
    EXPECT_EQ(exit->y, 14.0f);
    EXPECT_NEAR(exit->x, 0.0f, 1e-4f);
}

TEST_F(SwimTest, NoRaiseWhenTheInputDoesNotPushAlongTheExit) {
    freshWorld();
    makeWater();
    c.collider->SetVelocity({0.0f, 5.0f});
    c.controller->SetPosition({0.0f, 0.5f, 0.0f});  // the next selection finds no water
    step(*world);
    EXPECT_EQ(c.running(), "");
    EXPECT_NEAR(c.vel().y, 5.0f - 1.0f, 1e-3f);  // ended before the step's movement: gravity only
}

}  // namespace
