/*
 * Checks how Controll turns screen-button calls and the joystick's vector into state that
 * controllers read once per step. Jump() and JumpUp() can come between steps, while the flags
 * change when the world steps.
 */
#include "game/input/controll.h"

#include <gtest/gtest.h>

#include "../control/controller_test_scene.h"

using namespace control_test;
using qm::Vec2;

namespace {

struct ControllTest : ControllerTest {
    Manager m = addManager(*world);
    Controll& c = *m.controls;
    // Runs one step before the test body, so each test starts from a scene that is already
    // running.
    ControllTest() { step(*world); }
};

TEST_F(ControllTest, AScreenTapWithinOneStepIsAPressInOneStepAndAReleaseInTheNext) {
    c.Jump();
    c.JumpUp();
    step(*world);
    EXPECT_TRUE(c.justJumping);
    EXPECT_TRUE(c.jumping);
    step(*world);
    EXPECT_FALSE(c.justJumping);
    EXPECT_FALSE(c.jumping);
    EXPECT_TRUE(c.WasJustReleased());
    step(*world);
    EXPECT_FALSE(c.WasJustReleased());
}

TEST_F(ControllTest, AHeldScreenButtonIsJustPressedOnceAndATakenPressStaysTaken) {
    c.Jump();
    c.Jump();  // a repeated down event is no new press
    step(*world);
    ASSERT_TRUE(c.justJumping);
    c.justJumping = false;  // taken by the controller
    step(*world, 3);
    EXPECT_FALSE(c.justJumping);
    EXPECT_TRUE(c.jumping);
}

TEST_F(ControllTest, CaokongKeepsTheLastVectorTheJoystickReported) {
    EXPECT_EQ(c.caokong, Vec2(0.0f, 0.0f));
    setMove(*world, {0.3f, -0.4f});
    step(*world);
    EXPECT_EQ(c.caokong, Vec2(0.3f, -0.4f));
    // With the joystick disabled, caokong must hold (0.3, -0.4) rather than fall to zero or take
    // the new (1, 0).
    m.joystick->setEnabled(false);  // stops reporting
    setMove(*world, {1.0f, 0.0f});
    step(*world);
    EXPECT_EQ(c.caokong, Vec2(0.3f, -0.4f));
}

TEST_F(ControllTest, InitHandsTheStartLocationFlagToTheJoystick) {
    // Set before init(), which passes the flag on when called.
    c.MoveJoystickToGestureStartLocation = true;
    c.init();
    EXPECT_TRUE(m.joystick->moveToGestureStartLocation);
    setMove(*world, {0.0f, 1.0f});
    step(*world);
    EXPECT_EQ(c.caokong, Vec2(0.0f, 1.0f));
}

}  // namespace
