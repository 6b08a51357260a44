/*
 * Steps a simulated character 0.02 s at a time and checks when its jetpack takes over, how fast it
 * pushes and how its fuel runs. The fixture settles the character on a floor with the jetpack as
 * its one ability module. Each test then holds Jump, either from the ground, where a normal jump
 * comes first, or after being placed high in the air, where thrust can begin at once.
 */
#include "game/control/jetpack_module.h"

#include <gtest/gtest.h>

#include "ability_test_scene.h"

using namespace ability_test;

namespace {

// Designer-default controller (jump 32, gravity 50); thrust 90 against it, capped at 7 up.
struct JetpackTest : AbilityTest {
    Character c;
    JetpackModule* jetpack = nullptr;
    JetpackTest() {
        collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {400.0f, 1.0f, 1.0f}, "Floor");
        c = addCharacter(*world, {0.0f, 1.0f, 0.0f},
                         {module("JetpackModule", 50, "Jetpack",
                                 {{"m_JetpackForce", 90}, {"m_MaxUpwardsVelocity", 7}, {"m_MinUpwardsVelocity", -2},
                                  {"m_MaxFuel", 0.5}, {"m_FuelConsumptionRate", 1}, {"m_FuelRegenerationRate", 1},
                                  {"m_RefuelWhileTouchingGround", true}})});
        // Ten steps are 0.2 s, past the first 0.12 s of a world's time in which a jump is refused.
        step(*world, 10);
        jetpack = c.module<JetpackModule>("Jetpack");
    }
};

TEST_F(JetpackTest, HoldingJumpThrustsOnlyOnceTheJumpHasStoppedRisingAndHoldsTheSpeedCap) {
    c.press("Jump");
    int started = -1;
    for (int i = 0; i < 100 && started < 0; ++i) {
        step(*world);
        if (c.running() == "Jetpack") started = i;
    }
    // Taken over by the selection after the step whose movement ended the rise.
    ASSERT_GT(started, 20);
    // One step of gravity takes off 1.0, so this range puts the takeover within a step of the
    // peak.
    EXPECT_LE(c.vel().y, 0.0f);
    EXPECT_GT(c.vel().y, -1.0f);
    step(*world, 15);
    ASSERT_EQ(c.running(), "Jetpack");
    EXPECT_FLOAT_EQ(c.vel().y, 7.0f - 50.0f * 0.02f);  // the cap, then that step's gravity
}

TEST_F(JetpackTest, AFastFallIsStoppedAtTheFirstThrustStep) {
    c.controller->SetPosition({0.0f, 20.0f, 0.0f});
    c.collider->SetVelocity({0.0f, -20.0f});
    c.press("Jump");
    step(*world);
    ASSERT_EQ(c.running(), "Jetpack");
    // The fall of 20 is first cut to the minimum of -2, then thrust adds 1.8 and gravity takes
    // 1.0, giving -1.2.
    EXPECT_FLOAT_EQ(c.vel().y, -2.0f + 90.0f * 0.02f - 50.0f * 0.02f);
}

TEST_F(JetpackTest, AnEmptyTankWaitsForARefuelOnTheGround) {
    c.controller->SetPosition({0.0f, 30.0f, 0.0f});
    c.press("Jump");
    // A tank of 0.5 drained at 1 per second lasts about 25 steps, well inside the limit of 60.
    for (int i = 0; i < 60 && jetpack->GetFuelAs01Factor() > 0.0f; ++i) step(*world);
    EXPECT_EQ(jetpack->GetFuel(), 0.0f);
    EXPECT_EQ(jetpack->GetFuelAs01Factor(), 0.0f);
    step(*world);
    EXPECT_EQ(c.running(), "");  // still holding jump in the air
    EXPECT_EQ(jetpack->GetFuel(), 0.0f);
    for (int i = 0; i < 300 && !c.collider->IsGrounded(); ++i) step(*world);
    ASSERT_TRUE(c.collider->IsGrounded());
    step(*world, 10);
    // The tolerance allows one step of refuelling more or less, depending on when ground contact
    // counts.
    EXPECT_NEAR(jetpack->GetFuel(), 10 * 0.02f, 0.021f);
    EXPECT_NEAR(jetpack->GetFuelAs01Factor(), jetpack->GetFuel() / 0.5f, 1e-6f);
}

TEST_F(JetpackTest, UnlimitedFuelNeverDrainsAndReportsAFullTank) {
    jetpack->m_UnlimitedFuel = true;
    c.controller->SetPosition({0.0f, 30.0f, 0.0f});
    c.press("Jump");
    // One second of thrust, twice what the tank would otherwise last.
    step(*world, 50);
    EXPECT_EQ(c.running(), "Jetpack");
    EXPECT_EQ(jetpack->GetFuel(), 0.5f);
    EXPECT_EQ(jetpack->GetFuelAs01Factor(), 1.0f);
}

}  // namespace
