// Edge climb and ledge hang at a ledge on the character's right.
#include <gtest/gtest.h>

#include <optional>

#include "ability_test_scene.h"
#include "game/control/edge_climb_module.h"
#include "game/control/ledge_hang_module.h"

using namespace ability_test;

namespace {

Json edgeClimb() {
    return module("EdgeClimbModule", 100, "EdgeClimb",
                  {{"m_MoveUpTime", 0.2}, {"m_MoveSideTime", 0.1}, {"m_MoveUpMargin", 0.05}, {"m_MoveSideDistance", 0.5}});
}
Json ledgeHang() {
    return module("LedgeHangModule", 65, "LedgeHang", {{"m_DisableWhenGoingUpwards", true}, {"m_LedgeHangCoolDown", 0.3}});
}

// A block x 1..4 whose top (y = 3.8) is a ledge 0.2 below the head of a character centred at
// y = 3, 0.06 from its face (within the ledge probe's reach); a floor far below.
struct LedgeAbilityTest : AbilityTest {
    Character c;
    qm::GameObject* ledge = nullptr;
    LedgeAbilityTest() { addLevel(); }
    void addLevel() {
        collision_test::addBoxBelow(*world, {0.0f, -10.0f, 0.0f}, {40.0f, 1.0f, 1.0f}, "Deep Floor");
        ledge = &collision_test::addBox(*world, {2.5f, 1.9f, 0.0f}, {3.0f, 3.8f, 1.0f}, 0.0f, "Ledge");
    }
    // Held in place while the stick comes to `move`, past the hang's cooldown (it runs from
    // the world's start); the next step is the first free one.
    void make(const std::vector<Json>& templates, Vec2 move, Vec3 at = {0.69f, 3.0f, 0.0f}) {
        c = addCharacter(*world, at, templates);
        c.controller->LockMovement(true);
        step(*world, 20);
        holdMove(*world, c, move);
        c.controller->LockMovement(false);
    }
    // Steps until the module stops running; the step count.
    int runWhile(const char* name, int limit = 60) {
        int n = 0;
        while (n < limit && c.running() == name) {
            step(*world);
            ++n;
        }
        return n;
    }
};

TEST_F(LedgeAbilityTest, AnEdgeClimbRisesAlongTheWallThenStepsOntoTheLedgeAndEndsThere) {
    make({edgeClimb()}, {0.0f, 1.0f});
    step(*world);
    ASSERT_EQ(c.running(), "EdgeClimb");
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "WallRun");
    step(*world, 11);
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "Run");
    const int steps = runWhile("EdgeClimb");
    EXPECT_LE(steps, 6);
    // The last pose: the lower sphere 0.05 over the ledge, 0.5 onto it from the grab pose
    // (0.03 out from the hanging place, which is where the character was). The climb ends
    // before the step's movement, with the velocity zeroed: the default movement then
    // starts the fall onto the ledge from there.
    EXPECT_VEC_NEAR(c.pos(), Vec3(0.69f - 0.03f + 0.5f, 3.8f + 0.3f + 0.75f - 0.02f, 0.0f), 1e-3f);
    EXPECT_VEC_NEAR(c.vel(), Vec2(0.0f, -50.0f * 0.02f), 1e-5f);
    step(*world, 5);
    EXPECT_TRUE(c.collider->IsGrounded());
    EXPECT_NEAR(c.pos().y, 4.8f, 1e-3f);
}

// Hanging pressed against the wall, the stick up or into the wall climbs over the ledge: the
// climb's first move, to the grab pose 0.03 off the wall, starts from touching the wall.
TEST_F(LedgeAbilityTest, FromAHangUpOrIntoTheWallClimbsOverTheLedge) {
    for (const Vec2 stick : {Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f)}) {
        SCOPED_TRACE(stick.x);
        freshWorld();
        addLevel();
        make({edgeClimb(), ledgeHang()}, {0.0f, 0.0f}, {0.72f, 3.1f, 0.0f});
        c.collider->SetVelocity({0.0f, -2.0f});
        for (int i = 0; i < 10 && c.running() != "LedgeHang"; ++i) step(*world);
        ASSERT_EQ(c.running(), "LedgeHang");
        step(*world, 3);
        ASSERT_NEAR(c.pos().x, 0.75f, 1e-4f);  // its side on the wall's face
        setMove(*world, stick);
        for (int i = 0; i < 5 && c.running() == "LedgeHang"; ++i) step(*world);
        ASSERT_EQ(c.running(), "EdgeClimb");
        EXPECT_NEAR(c.pos().x, 0.72f, 1e-4f);
        EXPECT_LE(runWhile("EdgeClimb"), 16);  // 0.2 s up and 0.1 s across
        // The last pose, 0.5 onto the ledge; a stick into the wall walks on from there.
        EXPECT_NEAR(c.pos().x, 0.72f + 0.5f, stick.x > 0.0f ? 0.04f : 1e-4f);
        step(*world, 5);
        EXPECT_TRUE(c.collider->IsGrounded());
        EXPECT_NEAR(c.pos().y, 4.8f, 1e-3f);
    }
}

TEST_F(LedgeAbilityTest, NoClimbWhenTheWayUpIsBlocked) {
    collision_test::addBox(*world, {2.0f, 5.5f, 0.0f}, {4.0f, 1.0f, 1.0f}, 0.0f, "Roof");  // bottom at 5
    make({edgeClimb()}, {0.0f, 1.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");
}

TEST_F(LedgeAbilityTest, TheClimbRidesAlongWithALedgeThatMoves) {
    make({edgeClimb()}, {0.0f, 1.0f});
    const Vec3 start = ledge->transform().position();
    step(*world);
    ASSERT_EQ(c.running(), "EdgeClimb");
    for (int i = 0; i < 40 && c.running() == "EdgeClimb"; ++i) {
        ledge->transform().translate({0.01f, 0.03f, 0.0f}, qm::Space::World);
        step(*world);
    }
    ASSERT_EQ(c.running(), "");
    const Vec3 moved = ledge->transform().position() - start;
    EXPECT_GT(moved.y, 0.3f);
    EXPECT_VEC_NEAR(c.pos(), Vec3(1.16f, 4.85f - 0.02f, 0.0f) + moved, 2e-3f);
}

// The ledge turns about its own centre, so the grab point both moves and turns: the climb
// is not stopped by its own carrying, and the rest of the path stays where it was on the
// ledge, up to the last pose. A fast turn towards the wall stops after 8 steps (32 degrees,
// within the steepest ground the climb follows).
TEST_F(LedgeAbilityTest, TheClimbTurnsAlongWithALedgeThatTurns) {
    struct Turn {
        float degreesPerStep;
        int turningSteps;
    };
    for (const Turn turn : {Turn{1.0f, 40}, Turn{-2.0f, 40}, Turn{-4.0f, 8}}) {
        SCOPED_TRACE(turn.degreesPerStep);
        freshWorld();
        addLevel();
        make({edgeClimb()}, {0.0f, 1.0f});
        const EdgeClimbModule& climb = *c.module<EdgeClimbModule>("EdgeClimb");
        const Vec3 lastPose = ledge->transform().inverseTransformPoint({1.16f, 4.85f, 0.0f});
        step(*world);
        ASSERT_EQ(c.running(), "EdgeClimb");
        int steps = 0;
        for (; steps < 40 && c.running() == "EdgeClimb"; ++steps) {
            if (steps < turn.turningSteps)
                ledge->transform().rotate(Vec3(0.0f, 0.0f, 1.0f), turn.degreesPerStep, qm::Space::World);
            step(*world);
            if (climb.GetPath().GetPathNodes().empty()) continue;
            const Vec3 last = climb.GetPath().GetPathNodes().back()->m_Position;
            EXPECT_VEC_NEAR(ledge->transform().inverseTransformPoint(last), lastPose, 1e-4f);
        }
        EXPECT_EQ(c.running(), "");
        EXPECT_FALSE(climb.WasInterrupted());
        EXPECT_GE(steps, 14);  // 0.2 s up and 0.1 s across
    }
}

TEST_F(LedgeAbilityTest, SomethingInTheWayInterruptsTheClimbAndLeavesTheCharacterWhereItIs) {
    make({edgeClimb()}, {0.0f, 1.0f});
    step(*world, 2);
    ASSERT_EQ(c.running(), "EdgeClimb");
    collision_test::addBox(*world, {0.7f, 5.1f, 0.0f}, {0.6f, 1.0f, 1.0f}, 0.0f, "Crate");  // over the head
    std::optional<Vec3> stopped;
    for (int i = 0; i < 5 && !stopped; ++i) {
        const Vec3 before = c.pos();
        step(*world);
        if (c.running() != "EdgeClimb") stopped = before;
    }
    ASSERT_TRUE(stopped);
    EXPECT_LT(c.pos().x, 0.7f);  // never snapped onto the ledge
    EXPECT_LT(c.pos().y, 4.6f);
    EXPECT_NEAR(c.pos().x, stopped->x, 1e-3f);
}

TEST_F(LedgeAbilityTest, AHangHoldsStillLetsGoOnDownAndWaitsItsCooldown) {
    make({ledgeHang()}, {0.0f, 0.0f}, {0.72f, 3.1f, 0.0f});
    c.collider->SetVelocity({0.0f, -2.0f});
    for (int i = 0; i < 10 && c.running() != "LedgeHang"; ++i) step(*world);
    ASSERT_EQ(c.running(), "LedgeHang");
    step(*world, 3);
    EXPECT_EQ(c.vel(), Vec2(0.0f, 0.0f));
    EXPECT_NEAR(c.collider->GetUpCenter().y, 3.8f - 0.25f, 1e-3f);  // one radius below the ledge
    EXPECT_NEAR(c.pos().x, 0.75f, 1e-3f);                             // pressed against the wall
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "LedgeHang");
    holdMove(*world, c, {-1.0f, 0.0f});
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "LedgeHangSideReach");

    holdMove(*world, c, {0.0f, -1.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");
    const Vec3 hang = {0.75f, 3.0f, 0.0f};
    holdMove(*world, c, {0.0f, 0.0f});
    c.controller->SetPosition(hang);
    c.collider->SetVelocity({0.0f, -1.0f});
    step(*world);
    EXPECT_EQ(c.running(), "");  // within the cooldown
    step(*world, 15);
    c.controller->SetPosition(hang);
    c.collider->SetVelocity({0.0f, -1.0f});
    step(*world);
    EXPECT_EQ(c.running(), "LedgeHang");
}

TEST_F(LedgeAbilityTest, NoHangWhileRising) {
    make({ledgeHang()}, {0.0f, 0.0f});
    c.collider->SetVelocity({0.0f, 5.0f});
    step(*world, 2);
    ASSERT_TRUE(c.collider->IsTouchingEdge());
    EXPECT_EQ(c.running(), "");
}

}  // namespace
