// Ladder and net climbing.
#include <gtest/gtest.h>

#include <algorithm>

#include "ability_test_scene.h"
#include "engine/physics/box_collider.h"
#include "game/control/ladder_climb_module.h"
#include "game/world/ladder.h"
#include "game/world/net.h"
#include "game/world/one_way_platform.h"

using namespace ability_test;

namespace {

constexpr int kClimbable = 9;

Json ladderClimb(bool exitTop = false) {
    return module("LadderClimbModule", 75, "LadderClimb",
                  {{"m_LadderReachRadius", 0.3}, {"m_Speed", 5}, {"m_LadderMask", 1 << kClimbable},
                   {"m_LadderClimbCoolDown", 0.25}, {"m_CanPassThroughOneWayPlatforms", true},
                   {"m_CanExitTopOfLadder", exitTop}, {"m_CanExitSidesOfLadder", true},
                   {"m_CanExitBottomOfLadder", true}, {"m_CanReleaseLadderWithButton", true},
                   {"m_CanJumpFromLadder", true}, {"m_VerticalJumpVelocity", 12}, {"m_HorizontalJumpVelocity", 6}});
}

// A climbable's trigger volume on the climbable layer.
qm::GameObject& addClimbable(qm::World& world, const char* name, Vec3 center, Vec3 size) {
    qm::GameObject& go = world.createObject(name);
    go.setLayer(kClimbable);
    go.transform().setPosition(center);
    auto& box = go.addComponent<qm::BoxCollider>();
    box.isTrigger = true;
    box.setSize(size);
    return go;
}

// A ladder at x = 0 for the character's centre from y = 1 (standing on the floor) to 7
// (standing on a platform whose top is y = 6).
Ladder& addLadder(qm::World& world) {
    Ladder& ladder = addClimbable(world, "Ladder", {0.0f, 4.0f, 0.0f}, {1.0f, 6.0f, 1.0f}).addComponent<Ladder>();
    ladder.m_Height = 6.0f;
    return ladder;
}

struct LadderClimbTest : AbilityTest {
    Character c;
    Ladder* ladder = nullptr;
    LadderClimbTest() { addLevel(); }
    void addLevel() {
        collision_test::addFloor(*world);
        qm::World::CreationBatch batch(*world);
        ladder = &addLadder(*world);
    }
    // Settles past the ladder's cooldown, which runs from the world's start. In the air the
    // character is held where it is.
    void make(Vec3 at, bool exitTop = false, bool inAir = false) {
        c = addCharacter(*world, at, {ladderClimb(exitTop)});
        c.controller->LockMovement(inAir);
        step(*world, 15);
    }
};

// Standing beside the ladder or on its line: the snap onto the line slides the capsule
// along the floor it rests on, which does not stand in its way.
TEST_F(LadderClimbTest, AGroundedCharacterGrabsOnlyWhenPressingUp) {
    for (const float side : {0.0f, 0.2f, -0.3f}) {
        SCOPED_TRACE(side);
        freshWorld();
        addLevel();
        make({side, 1.0f, 0.0f});
        ASSERT_TRUE(c.collider->IsGrounded());
        step(*world, 5);
        EXPECT_EQ(c.running(), "");
        holdMove(*world, c, {0.0f, 1.0f});
        step(*world);
        EXPECT_EQ(c.running(), "LadderClimb");
        EXPECT_EQ(c.controller->GetCurrentSpriteState(), "Climb");
        EXPECT_NEAR(c.vel().y, 5.0f, 1e-4f);
        EXPECT_NEAR(c.pos().x, 0.0f, 1e-5f);
    }
}

// In the air beside the ladder, pressing up: snapped onto its line when the capsule fits
// there, not grabbed at all when something is in the way.
TEST_F(LadderClimbTest, AGrabSnapsOntoTheLadderOnlyIfTheCapsuleFitsThere) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        freshWorld();
        addLadder(*world);
        if (blocked) collision_test::addBox(*world, {-0.2f, 4.0f, 0.0f}, {0.6f, 1.0f, 1.0f}, 0.0f, "Crate");  // x -0.5..0.1
        make({0.4f, 4.0f, 0.0f}, false, true);
        holdMove(*world, c, {0.0f, 1.0f});
        c.controller->LockMovement(false);
        step(*world);
        EXPECT_EQ(c.running(), blocked ? "" : "LadderClimb");
        if (!blocked) {
            EXPECT_NEAR(c.pos().x, 0.0f, 1e-5f);
        }
    }
}

TEST_F(LadderClimbTest, PastTheTopTheCharacterIsHeldOnTheLadderUnlessItMayExitThere) {
    for (const bool exitTop : {false, true}) {
        SCOPED_TRACE(exitTop);
        freshWorld();
        addLevel();
        make({0.0f, 1.0f, 0.0f}, exitTop);
        holdMove(*world, c, {0.0f, 1.0f});
        float highestOnLadder = 0.0f;
        for (int i = 0; i < 80; ++i) {
            step(*world);
            if (c.running() == "LadderClimb") highestOnLadder = std::max(highestOnLadder, c.pos().y);
        }
        if (exitTop) {
            EXPECT_GT(highestOnLadder, 7.1f);  // climbing on past the top end while still in reach
        } else {
            EXPECT_NEAR(highestOnLadder, 7.0f, 1e-4f);
            EXPECT_EQ(c.running(), "LadderClimb");
            EXPECT_NEAR(c.pos().y, 7.0f, 1e-4f);
        }
    }
}

TEST_F(LadderClimbTest, TheReleaseButtonStopsTheCharacterAndTheLadderWaitsItsCooldown) {
    make({0.0f, 4.0f, 0.0f});
    holdMove(*world, c, {0.0f, 1.0f});
    step(*world);
    ASSERT_EQ(c.running(), "LadderClimb");
    c.press("ClimbRelease");
    step(*world);
    EXPECT_EQ(c.running(), "");
    // The velocity was zeroed; the default movement of the next step only adds gravity.
    step(*world);
    EXPECT_NEAR(c.vel().y, -50.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(c.vel().x, 0.0f, 1e-5f);
    // Still pressing up beside the ladder: refused until the cooldown has passed.
    step(*world, 8);
    EXPECT_EQ(c.running(), "");
    step(*world, 6);
    EXPECT_EQ(c.running(), "LadderClimb");
}

// A press too soon after a jump is refused but stays buffered: it jumps off the ladder as soon
// as the previous jump is old enough.
TEST_F(LadderClimbTest, AJumpOffWaitsUntilThePreviousJumpIsOldEnough) {
    make({0.0f, 1.0f, 0.0f});
    c.press("Jump");
    step(*world);  // a default jump from under the ladder...
    c.release("Jump");
    const float jumped = c.controller->GetLastJumpTime();
    holdMove(*world, c, {0.0f, 1.0f});
    step(*world);
    ASSERT_EQ(c.running(), "LadderClimb");  // ...grabbed on the way up
    c.press("Jump");
    step(*world);
    EXPECT_EQ(c.running(), "LadderClimb");
    for (int i = 0; i < 10 && c.running() == "LadderClimb"; ++i) step(*world);
    ASSERT_NE(c.running(), "LadderClimb");
    EXPECT_GT(c.controller->GetLastJumpTime() - jumped, 0.1f + 0.02f);
    EXPECT_VEC_NEAR(c.vel(), Vec2(0.0f, 12.0f), 1e-3f);
}

TEST_F(LadderClimbTest, AJumpOffTakesTheSidewaysStick) {
    make({0.0f, 1.0f, 0.0f});
    holdMove(*world, c, {0.5f, 0.866f});
    step(*world, 3);
    ASSERT_EQ(c.running(), "LadderClimb");
    c.press("Jump");
    step(*world);
    EXPECT_NE(c.running(), "LadderClimb");
    EXPECT_VEC_NEAR(c.vel(), Vec2(0.5f * 6.0f, 12.0f), 1e-3f);
}

TEST_F(LadderClimbTest, DownOnAOneWayPlatformOverTheLadderOpensItAndClimbsDown) {
    OneWayPlatform* platform = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& solid = collision_test::addBoxBelow(*world, {0.0f, 6.0f, 0.0f}, {6.0f, 0.3f, 1.0f}, "Platform");
        qm::GameObject& zone = world->createObject("Pass Zone", &solid.transform());
        zone.transform().setPosition({0.0f, 5.55f, 0.0f});
        auto& trigger = zone.addComponent<qm::BoxCollider>();
        trigger.isTrigger = true;
        trigger.setSize({6.0f, 0.7f, 1.0f});
        platform = &zone.addComponent<OneWayPlatform>();
        platform->m_PlatformCollider = solid.getComponent<qm::BoxCollider>();
    }
    make({0.0f, 7.0f, 0.0f});
    ASSERT_TRUE(c.collider->IsGrounded());
    holdMove(*world, c, {0.0f, -1.0f});
    step(*world);
    EXPECT_EQ(c.running(), "LadderClimb");
    EXPECT_EQ(platform->GetIgnoredColliders().size(), 1u);
    step(*world, 20);
    EXPECT_EQ(c.running(), "LadderClimb");
    EXPECT_NEAR(c.pos().y, 7.0f - 5.0f * 0.02f * 21.0f, 2e-3f);  // through the platform at 5 a second
    step(*world, 20);
    EXPECT_TRUE(platform->GetIgnoredColliders().empty());  // closed behind the character
}

TEST(NetClimbTest, TheStickMovesTheCharacterFreelyAndItLeavesOnlyThroughAnOpenEdge) {
    struct NetWorld : AbilityTest {
        void TestBody() override {}
    } t;
    qm::World& world = *t.world;
    collision_test::addFloor(world);
    Net* net = nullptr;
    {
        qm::World::CreationBatch batch(world);
        net = &addClimbable(world, "Net", {0.0f, 3.5f, 0.0f}, {4.0f, 5.0f, 1.0f}).addComponent<Net>();  // x -2..2, y 1..6
        net->m_Width = 4.0f;
        net->m_Height = 5.0f;
    }
    Character c = addCharacter(world, {-2.2f, 1.0f, 0.0f},
                               {module("NetClimbModule", 74, "NetClimb",
                                       {{"m_NetReachRadius", 0.3}, {"m_Speed", 4}, {"m_NetMask", 1 << kClimbable},
                                        {"m_NetClimbCoolDown", 0.25}, {"m_CanExitTopOfNet", false},
                                        {"m_CanExitSidesOfNet", true}, {"m_CanExitBottomOfNet", true}})});
    step(world, 15);  // past the cooldown, which runs from the world's start
    ASSERT_TRUE(c.collider->IsGrounded());
    holdMove(world, c, {0.0f, 1.0f});
    step(world);
    ASSERT_EQ(c.running(), "NetClimb");
    EXPECT_NEAR(c.pos().x, -2.0f, 1e-5f);  // standing beside it: snapped in along the floor
    holdMove(world, c, {0.6f, 0.8f});
    step(world);
    EXPECT_VEC_NEAR(c.vel(), Vec2(0.6f, 0.8f) * 4.0f, 1e-4f);
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "Climb");
    holdMove(world, c, {0.0f, 1.0f});
    step(world, 60);
    EXPECT_EQ(c.running(), "NetClimb");
    EXPECT_NEAR(c.pos().y, 6.0f, 1e-4f);  // held at the closed top edge
    holdMove(world, c, {1.0f, 0.0f});
    step(world, 60);
    EXPECT_NE(c.running(), "NetClimb");  // let go past the open side
    EXPECT_GT(c.pos().x, 2.0f);
}

}  // namespace
