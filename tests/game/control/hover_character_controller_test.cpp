#include "game/control/hover_character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controller_test_scene.h"

using namespace control_test;
using qm::Vec2;
using qm::Vec3;

namespace {

using HoverRig = Rig<HoverCharacterController>;

struct HoverTest : ControllerTest {
    HoverRig rig;

    // Open space: nothing to collide with.
    void make(float inputModifier, float drag, float stopping) {
        addManager(*world);
        rig = addCharacter<HoverCharacterController>(*world, {0.0f, 0.0f, 0.0f}, [&](HoverRig& r) {
            r.controller->m_InputModifier = inputModifier;
            r.controller->m_DragConstant = drag;
            r.controller->m_StoppingPower = stopping;
        });
        step(*world);
    }
};

TEST_F(HoverTest, WithoutInputItBrakesToAnExactStandstill) {
    make(10.0f, 0.0f, 30.0f);  // 0.6 per step
    rig.collider->SetVelocity({1.0f, 0.0f});
    step(*world);
    EXPECT_NEAR(rig.vel().x, 0.4f, 1e-5f);
    step(*world);
    EXPECT_EQ(rig.vel(), Vec2(0.0f, 0.0f));
    step(*world, 3);
    EXPECT_EQ(rig.vel(), Vec2(0.0f, 0.0f));  // never reverses
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "");  // no default states of its own
    // Speeds too small to normalise stop as well, rather than drifting for ever.
    for (const float tiny : {4e-6f, 1e-9f, 1e-30f}) {
        rig.collider->SetVelocity({tiny, -tiny});
        step(*world);
        EXPECT_EQ(rig.vel(), Vec2(0.0f, 0.0f)) << tiny;
    }
}

TEST_F(HoverTest, InputAtRightAnglesToTheNewMotionBrakesToo) {
    make(10.0f, 0.0f, 30.0f);
    setMove(*world, {0.0f, 1.0f});
    step(*world);
    // The input's acceleration this step (0.2 up) cancels the downward part: the new motion
    // is (5, 0), at right angles to the input.
    rig.collider->SetVelocity({5.0f, -(10.0f * 0.02f)});
    step(*world);
    EXPECT_NEAR(rig.vel().x, 5.0f - 0.6f, 1e-5f);
    EXPECT_NEAR(rig.vel().y, 0.0f, 1e-6f);
    // Along the input nothing brakes.
    step(*world);
    EXPECT_NEAR(rig.vel().x, 4.4f, 1e-5f);
    EXPECT_NEAR(rig.vel().y, 0.2f, 1e-5f);
}

TEST_F(HoverTest, FullInputReachesTheTerminalSpeedOfTheDrag) {
    make(20.0f, 0.5f, 30.0f);
    setMove(*world, {1.0f, 0.0f});
    step(*world, 600);
    EXPECT_NEAR(rig.vel().x, std::sqrt(2.0f * 20.0f / 0.5f), 0.01f);
    EXPECT_NEAR(rig.vel().y, 0.0f, 1e-5f);
}

TEST_F(HoverTest, WithoutAMovementInputItDoesNotMove) {
    addManager(*world);
    std::vector<InputElement> none;
    none.push_back(element("Jump", InputElement::InputType::Button));
    rig = addCharacter<HoverCharacterController>(*world, {0.0f, 0.0f, 0.0f}, [](HoverRig& r) {
        r.controller->m_StoppingPower = 30.0f;
    }, std::move(none));
    step(*world);
    rig.collider->SetVelocity({3.0f, 0.0f});
    step(*world, 5);
    EXPECT_VEC_NEAR(rig.pos(), Vec3(0.0f, 0.0f, 0.0f), kTol);
}

}  // namespace
