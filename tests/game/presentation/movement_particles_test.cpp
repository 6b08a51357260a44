// The movement bursts: when each spawner emits, how many particles, and where the emitter
// is aimed. The contact context is the collider's own, stubbed where a case needs a
// contact that is awkward to build (one wall ray out of three).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../control/controller_test_scene.h"
#include "engine/particles/particle_system.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/presentation/on_collision_particle_spawner.h"
#include "game/presentation/on_jump_particle_spawner.h"
#include "game/presentation/on_run_particle_spawner.h"
#include "game/presentation/on_swim_particle_respaner.h"
#include "game/presentation/on_wall_slide_particle_spawner.h"
#include "support/expect_near.h"
#include "support/tolerances.h"

namespace {

using control_test::Rig;
using qm::Vec2;
using qm::Vec3;

// Each movement spawner is paired with one real character and one shared emitter, and is judged by
// how many particles appear and where the emitter ends up. The tests set the character's velocity,
// contacts or water flag, then mostly call physicsStep() or OnJump() directly, so that exactly one
// decision is made on known input. Emitted particles add up until clear() is called.
struct MovementParticlesTest : control_test::ControllerTest {
    Rig<GroundedCharacterController> rig;
    qm::ParticleSystem* emitter = nullptr;

    MovementParticlesTest() {
        collision_test::addFloor(*world);
        control_test::addManager(*world);
        rig = control_test::addCharacter(*world, {0.0f, 1.0f, 0.0f});
        qm::GameObject& go = world->createObject("Emitter");
        emitter = &go.addComponent<qm::ParticleSystem>();
        emitter->playOnAwake = false;
        // Without quality scaling the particle count equals the spawner's emission count.
        emitter->scaleWithQuality = false;
        // Ten seconds outlasts every test, so no particle expires before it is counted.
        emitter->startLifetime = {10.0f, 10.0f};
        emitter->stop();  // it started playing when it was made
        control_test::step(*world, 10);  // past the jump rule's "last jump at time 0"
        emitter->clear();
    }
    template <class Spawner>
    Spawner& add() {
        return world->createObject("Spawner").addComponent<Spawner>();
    }
    Vec3 aimedAt() const { return emitter->transform().position(); }
    Vec3 aimedAlong() const { return emitter->transform().forward(); }
};

void expectAim(Vec3 actual, Vec3 expected) { qm::test::expectNear(actual, expected, qm::test::kTol); }

TEST_F(MovementParticlesTest, ACollisionLosingExactlyTheThresholdBurstsAtItsPointAlongItsNormal) {
    auto& spawner = add<OnCollisionParticleSpawner>();
    spawner.m_Collider = rig.collider;
    spawner.m_ParticleSystem = emitter;
    spawner.m_EmissionCount = 7;
    // An infinite threshold keeps the spawner quiet until the real loss has been measured.
    spawner.m_Threshold = std::numeric_limits<float>::infinity();
    // Dropped from just above the floor at 12 down: the move stops on it.
    rig.controller->SetPosition({0.0f, 1.1f, 0.0f});
    rig.collider->UpdateWithVelocity({0.0f, -12.0f});
    ASSERT_EQ(rig.collider->GetCollisionInfo().size(), 1u);
    const CapsuleCollisionOccurrance hit = rig.collider->GetCollisionInfo().front();
    const float loss = hit.m_VelocityLossPure.length();
    ASSERT_GT(loss, 11.0f);

    // This is the smallest float above the loss, and it must not burst, while a threshold equal to
    // the loss must. The comparison therefore includes equality.
    spawner.m_Threshold = std::nextafter(loss, std::numeric_limits<float>::infinity());
    spawner.physicsStep();
    EXPECT_EQ(emitter->particleCount(), 0);
    spawner.m_Threshold = loss;
    spawner.physicsStep();
    EXPECT_EQ(emitter->particleCount(), 7);
    expectAim(aimedAt(), hit.m_Point);
    expectAim(aimedAlong(), hit.m_Normal);
}

TEST_F(MovementParticlesTest, AJumpPuffsFromTheGroundTheWallItLeavesOrElseUnderTheFeet) {
    auto& spawner = add<OnJumpParticleSpawner>();
    spawner.m_CharacterController = rig.controller;
    spawner.m_Collider = rig.collider;
    spawner.m_ParticleSystem = emitter;
    spawner.m_EmissionCount = 5;
    // The spawner was enabled before its controller was assigned, so it is switched off and on to
    // subscribe to the right one.
    spawner.setEnabled(false);
    spawner.setEnabled(true);  // subscribes when enabled
    ASSERT_TRUE(rig.collider->IsGrounded());

    // From the ground: the controller's own jump raises OnJump once.
    rig.press();
    control_test::step(*world, 2);
    EXPECT_EQ(emitter->particleCount(), 5);
    expectAim(aimedAt(), {0.0f, 0.0f, 0.0f});
    expectAim(aimedAlong(), {0.0f, 1.0f, 0.0f});

    // In the air beside a wall (its contact stubbed): two wall rays or more aim at the wall.
    CSideCastInfo& side = rig.collider->GetSideCastInfo();
    // The contact values are overwritten in place and OnJump() is called with no world step in
    // between, so the spawner sees exactly these.
    rig.collider->GetGroundedInfo().m_IsGrounded = false;
    side.m_MostValidHit.point = {0.25f, 3.0f, 0.0f};
    side.m_MostValidHit.normal = {-1.0f, 0.0f, 0.0f};
    side.m_WallCastCount = 2;
    spawner.OnJump();
    expectAim(aimedAt(), {0.25f, 3.0f, 0.0f});
    expectAim(aimedAlong(), {-1.0f, 0.0f, 0.0f});

    // One ray is no wall to jump from: the capsule's bottom, along its up direction.
    side.m_WallCastCount = 1;
    spawner.OnJump();
    const Vec3 up = rig.collider->GetUpDirection();
    expectAim(aimedAt(), rig.collider->GetDownCenter() - up * rig.collider->GetRadius());
    expectAim(aimedAlong(), up);
    // Five from the real jump and five from each of the two direct calls.
    EXPECT_EQ(emitter->particleCount(), 15);

    // Disabled, it no longer hears the controller.
    spawner.setEnabled(false);
    // Back on the floor with the button released, the next press can jump again, so an unchanged
    // count shows that the spawner has stopped listening.
    rig.controller->SetPosition({0.0f, 1.0f, 0.0f});
    rig.release();
    control_test::step(*world, 5);
    rig.press();
    control_test::step(*world, 2);
    EXPECT_EQ(emitter->particleCount(), 15);
}

// Both thresholds are inclusive and the sign of the speed does not matter. At 17 the high count
// replaces the low one, giving 3 and not 4.
TEST_F(MovementParticlesTest, RunDustStartsAtTheLowThresholdAndDoublesAtTheHighOne) {
    auto& spawner = add<OnRunParticleSpawner>();
    spawner.m_Collider = rig.collider;
    spawner.m_ParticleSystem = emitter;
    spawner.m_LowThreshold = 6.0f;
    spawner.m_HighThreshold = 17.0f;
    spawner.m_LowEmissionCount = 1;
    spawner.m_HighEmissionCount = 3;
    struct Case {
        float speed;
        int emitted;
    };
    for (const Case c : {Case{5.99f, 0}, Case{6.0f, 1}, Case{-6.0f, 1}, Case{16.99f, 1}, Case{17.0f, 3}, Case{26.0f, 3}}) {
        emitter->clear();
        rig.collider->SetVelocity({c.speed, 0.0f});
        spawner.physicsStep();
        EXPECT_EQ(emitter->particleCount(), c.emitted) << "speed " << c.speed;
    }
    expectAim(aimedAt(), rig.collider->GetGroundedInfo().GetPoint());
    expectAim(aimedAlong(), {0.0f, 1.0f, 0.0f});

    emitter->clear();
    // The speed is still 26 from the last case, so only the missing ground can stop the dust.
    rig.collider->GetGroundedInfo().m_IsGrounded = false;
    spawner.physicsStep();
    EXPECT_EQ(emitter->particleCount(), 0) << "no dust in the air";
}

// The wall's normal is horizontal, so a velocity of (8, -1) counts as 1 along the wall and stays
// below the threshold of 2, although the total speed is above 8. Exactly 2 is enough, but a single
// ray is not, even at speed 5.
TEST_F(MovementParticlesTest, WallDustNeedsTwoWallRaysAndTheSpeedAlongTheWall) {
    auto& spawner = add<OnWallSlideParticleSpawner>();
    spawner.m_Collider = rig.collider;
    spawner.m_ParticleSystem = emitter;
    spawner.m_Threshold = 2.0f;
    spawner.m_EmissionCount = 2;
    CSideCastInfo& side = rig.collider->GetSideCastInfo();
    side.m_MostValidHit.point = {0.25f, 1.5f, 0.0f};
    side.m_MostValidHit.normal = {-1.0f, 0.0f, 0.0f};
    struct Case {
        int rays;
        Vec2 velocity;
        int emitted;
    };
    // Along a vertical wall only the vertical speed counts; up or down alike.
    for (const Case c : {Case{1, {0.0f, -5.0f}, 0}, Case{2, {0.0f, -5.0f}, 2}, Case{3, {0.0f, 2.0f}, 2},
                         Case{3, {0.0f, -1.99f}, 0}, Case{2, {8.0f, -1.0f}, 0}}) {
        emitter->clear();
        side.m_WallCastCount = c.rays;
        rig.collider->SetVelocity(c.velocity);
        spawner.physicsStep();
        EXPECT_EQ(emitter->particleCount(), c.emitted) << c.rays << " rays at " << c.velocity.x << ", " << c.velocity.y;
    }
    // Every case uses the same contact point and normal, so the aim is the same whichever case set
    // it last.
    expectAim(aimedAt(), {0.25f, 1.5f, 0.0f});
    expectAim(aimedAlong(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(MovementParticlesTest, BubblesRiseEveryStepInWaterFromWhereTheEmitterSits) {
    auto& spawner = add<OnSwimParticleRespaner>();
    spawner.m_CharacterController = rig.controller;
    spawner.m_ParticleSystem = emitter;
    spawner.m_EmissionCount = 2;
    // Unlike the other spawners, this one must leave the emitter where it was put.
    emitter->transform().setPosition({1.0f, 2.0f, 0.0f});
    control_test::step(*world, 3);
    EXPECT_EQ(emitter->particleCount(), 0);
    rig.controller->inWater = true;
    // Two direct calls with 2 particles each give 4: there is a burst on every step in water, with
    // no speed needed.
    spawner.physicsStep();
    spawner.physicsStep();
    EXPECT_EQ(emitter->particleCount(), 4);
    expectAim(aimedAt(), {1.0f, 2.0f, 0.0f});
}

}  // namespace
