/*
 * Runs a SpriteAnimator on a character body in a small world and checks where the sprite's pivot
 * stands, which way it faces, how it tilts and which animation state plays. addCharacter() builds
 * the objects and wires the animator to them, letting a test adjust the settings last, and Stage
 * holds the world and steps it. The tests then drive the body through input, controller or
 * collider, or call StartAnimation() directly, and read the result through Character. Tests that
 * check positions run frames first, since the pivot and the start height are set up when the world
 * runs.
 */
#include "game/presentation/sprite_animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../control/controller_test_scene.h"
#include "engine/animation/animation_state_machine.h"
#include "engine/log/log_capture.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "support/tolerances.h"

namespace {

using control_test::Rig;
using qm::Vec2;
using qm::Vec3;

using qm::test::kTol;
// Authored 1 below the capsule's centre (its feet at the capsule's bottom); once the pivot
// drops to the lower hemisphere centre at start, that is 0.25 below the pivot.
constexpr float kSpriteAuthored = -1.0f;
// The pivot drops by 0.75 while the sprite stays in place: -1 + 0.75 = -0.25.
constexpr float kSpriteHeight = -0.25f;

// The character as the player prefab builds it: Player -> Pivot -> Sprite, the sprite
// carrying the animator and a state machine with the default controller states
// (prefixed "Moth."), but no "Dangling".
struct Character {
    Rig<GroundedCharacterController> rig;
    // These point at objects that belong to the world, so a Character must not be used after its
    // world is gone.
    qm::Transform* pivot = nullptr;
    SpriteAnimator* animator = nullptr;
    qm::AnimationStateMachine* machine = nullptr;

    Vec3 pivotPos() const { return pivot->position(); }
    float pivotScaleX() const { return pivot->localScale().x; }
    // Turns an angle above 180 into its negative equivalent, so that 350 reads as -10 and a tilt
    // can be compared with a signed expectation.
    float pivotTilt() const {
        float z = pivot->rotation().eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Where the pivot stands for a capsule centred at `center`: its lower hemisphere centre.
    static Vec3 pivotFor(Vec3 center) { return center - Vec3(0.0f, 0.75f, 0.0f); }
};

// With the default length of 1 second, a state's normalized time equals the seconds it has played.
qm::AnimationState state(const std::string& name, float length = 1.0f) {
    qm::AnimationState s;
    s.name = "Moth." + name;
    s.motion.length = length;
    return s;
}

// `configure` runs after the defaults below are set, so it can override any of them. It runs while
// the rig is still being built: c.rig is assigned only when the inner call returns, so `configure`
// may use the animator, pivot and machine but not the rig.
template <class Configure>
Character addCharacter(qm::World& world, Vec3 at, Configure configure) {
    Character c;
    c.rig = control_test::addCharacter(world, at, [&](Rig<GroundedCharacterController>& r) {
        qm::GameObject& pivot = world.createObject("Pivot", &r.go->transform());
        qm::GameObject& sprite = world.createObject("Sprite", &pivot.transform());
        sprite.transform().setLocalPosition({0.0f, kSpriteAuthored, 0.0f});
        c.pivot = &pivot.transform();
        c.machine = &sprite.addComponent<qm::AnimationStateMachine>();
        for (const char* n : {"Idle", "Run", "FallStraight", "FallSide", "JumpStraight", "JumpSide", "FallUpStraight",
                              "FallUpSide"})
            c.machine->states.push_back(state(n));
        c.animator = &sprite.addComponent<SpriteAnimator>();
        c.animator->m_SpriteAnimator = c.machine;
        c.animator->m_Prefix = "Moth.";
        c.animator->m_SpriteTransformHook = c.pivot;
        c.animator->m_CharacterController = r.controller;
        c.animator->m_CapsuleCollider = r.collider;
        c.animator->m_MoveSpeedThreshhold = 0.5f;
        c.animator->m_SpriteInterpolation = SpriteInterpolation::Interpolate;
        configure(c);
    });
    return c;
}

Character addCharacter(qm::World& world, Vec3 at) {
    return addCharacter(world, at, [](Character&) {});
}

struct Stage {
    // Members are initialised in the order they are declared, so the world must stay above the
    // manager that is added to it.
    std::unique_ptr<qm::World> world = collision_test::makeWorld();
    control_test::Manager manager = control_test::addManager(*world);
    void frames(int n) const { qm::test::stepFrames(*world, n); }
};

TEST(SpriteAnimatorTest, HangsUnderThePivotAtTheBodysLowerCentreAndFacesTheWayItMoves) {
    Stage w;
    collision_test::addFloor(*w.world);
    // Centred at 1, the capsule just reaches the floor: 0.75 down to the lower hemisphere's centre
    // and 0.25 more for its radius.
    Character c = addCharacter(*w.world, {0.0f, 1.0f, 0.0f});
    w.frames(2);
    EXPECT_NEAR(c.animator->GetStartHeight(), kSpriteHeight, kTol);
    // The expected place comes from the body's present position, so slight settling on the floor
    // does not disturb the comparison; the height itself is checked separately with a wider
    // tolerance.
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(c.rig.pos())).length(), 0.0f, kTol);
    EXPECT_NEAR(c.rig.pos().y, 1.0f, 0.02f);
    EXPECT_EQ(c.animator->getAnimationName(), "Idle");
    EXPECT_FLOAT_EQ(c.pivotScaleX(), 1.0f);

    control_test::setMove(*w.world, {-1.0f, 0.0f});
    w.frames(20);
    EXPECT_EQ(c.animator->getAnimationName(), "Run");
    EXPECT_EQ(c.machine->currentState().name, "Moth.Run");
    // Facing left is shown by mirroring the pivot with a negative x scale.
    EXPECT_FLOAT_EQ(c.pivotScaleX(), -1.0f);
    control_test::setMove(*w.world, {0.0f, 0.0f});
    w.frames(60);  // braked to a stop: the last good direction stays
    EXPECT_EQ(c.animator->getAnimationName(), "Idle");
    EXPECT_FLOAT_EQ(c.pivotScaleX(), -1.0f);

    // The character stands still without input, so nothing else could turn it back to the right in
    // the next frame.
    c.animator->SetDefaultDirection();
    w.frames(1);
    EXPECT_FLOAT_EQ(c.pivotScaleX(), 1.0f);
}

TEST(SpriteAnimatorTest, PushingAgainstAWallFacesTheInputThenClingingFacesAndTiltsWithTheWall) {
    Stage w;
    collision_test::addFloor(*w.world);
    // A wall left of the character leaning 10 degrees away from it: its face normal points
    // right and a little up. The character's lower hemisphere is 0.02 from the face.
    const float lean = 10.0f;
    // Up turned by -80 degrees is about (0.985, 0.174), the normal of the leaning face.
    const Vec3 normal = qm::Quat::euler(0.0f, 0.0f, -90.0f + lean) * Vec3::up();
    const Vec3 lowCenter(0.0f, 0.27f, 0.0f);
    // 0.27 is the hemisphere's radius of 0.25 plus the gap of 0.02.
    collision_test::addSlab(*w.world, lowCenter - normal * 0.27f, -90.0f + lean, {8.0f, 1.0f, 1.0f}, "Wall");
    Character c = addCharacter(*w.world, lowCenter + Vec3(0.0f, 0.75f, 0.0f), [](Character& ch) {
        ch.animator->m_MoveSpeedThreshhold = 100.0f;  // only the input can set the facing
    });
    w.frames(2);
    control_test::setMove(*w.world, {-1.0f, 0.0f});
    w.frames(10);
    EXPECT_LT(std::fabs(c.rig.vel().x), 0.1f);  // held by the wall
    EXPECT_FLOAT_EQ(c.pivotScaleX(), -1.0f);

    // Held in the air beside the wall (moved up along its face) with the input pointing away:
    // the sprite still faces the wall.
    c.rig.controller->LockMovement(true);
    // The normal turned a quarter to the left, about (-0.174, 0.985). Moving along it raises the
    // body without changing its distance from the face, so it still touches the wall afterwards.
    const Vec3 alongFace(-normal.y, normal.x, 0.0f);
    c.rig.controller->SetPosition(c.rig.pos() + alongFace * 2.0f);
    control_test::setMove(*w.world, {1.0f, 0.0f});
    w.frames(2);
    ASSERT_FALSE(c.rig.collider->IsGrounded());
    ASSERT_TRUE(c.rig.collider->IsPartiallyTouchingWall()) << c.rig.collider->GetSideCastInfo().m_WallCastCount;
    // Confirms that the input really points right, which leaves the wall as the reason for facing
    // left.
    EXPECT_FLOAT_EQ(c.rig.controller->GetInputMovement().x, 1.0f);
    const Vec2 n = c.rig.collider->GetSideCastInfo().GetSideNormal();
    const Vec2 d = CState::GetDirectionAlongNormal(Vec2(0.0f, 1.0f), n);
    // The factor turns radians into degrees and flips the sign, because atan2(x, y) grows
    // clockwise from up while a z rotation grows counter-clockwise. A direction of (-0.174, 0.985)
    // gives about +10.
    const float expected = std::atan2(d.x, d.y) * -57.29578f;
    EXPECT_NEAR(std::fabs(expected), lean, 0.5f);
    EXPECT_FLOAT_EQ(c.pivotScaleX(), -1.0f);
    EXPECT_NEAR(c.animator->m_LastGoodDirection.x, -n.x, kTol);
    // The facing changes within a few frames but the tilt eases in, so it is checked only after
    // many more.
    w.frames(80);
    EXPECT_NEAR(c.pivotTilt(), expected, 0.1f);
}

TEST(SpriteAnimatorTest, TiltsWithTheGroundEasingInUnlessRotationIsBlocked) {
    for (bool blocked : {false, true}) {
        Stage w;
        const float slope = 20.0f;
        collision_test::addSlab(*w.world, {0.0f, 0.0f, 0.0f}, slope, {20.0f, 1.0f, 1.0f});
        const Vec3 n = qm::Quat::euler(0.0f, 0.0f, slope) * Vec3::up();
        // Puts the lower hemisphere's centre 0.27 from the slope along its normal, which leaves
        // the same gap of 0.02 as at the wall.
        Character c = addCharacter(*w.world, n * 0.27f + Vec3(0.0f, 0.75f, 0.0f),
                                   [&](Character& ch) { ch.animator->m_BlockRotation = blocked; });
        // Without gravity nothing pulls the body down the slope while the tilt settles.
        c.rig.controller->m_Gravity = 0.0f;
        w.frames(2);
        ASSERT_TRUE(c.rig.collider->IsGrounded());
        // Taken after two frames, this must still be below half the slope, 10 degrees, which shows
        // that the tilt eases in and does not jump.
        const float first = c.animator->GetLastZRot();
        w.frames(100);
        if (blocked) {
            EXPECT_FLOAT_EQ(c.pivotTilt(), 0.0f);
            // Blocking keeps the pivot upright, but the animator goes on recording the angle it
            // would otherwise turn to.
            EXPECT_NEAR(c.animator->GetLastZRot(), slope, 0.01f);  // the raw target
        } else {
            EXPECT_LT(first, slope * 0.5f);
            EXPECT_NEAR(c.pivotTilt(), slope, 0.05f);
        }
    }
}

TEST(SpriteAnimatorTest, InterpolatesBetweenStepsButShowsATeleportAtOnce) {
    Stage w;
    Character c = addCharacter(*w.world, {0.0f, 5.0f, 0.0f});
    // With gravity off, the positions set below are the body's only movement.
    c.rig.controller->m_Gravity = 0.0f;
    w.frames(2);
    const Vec3 start = c.rig.pos();

    c.rig.collider->SetPosition(start + Vec3(1.0f, 0.0f, 0.0f));
    w.world->runFrame(0.02);  // one step; the frame sits at that step: still the previous pose
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(start)).length(), 0.0f, kTol);
    // 0.01 of a 0.02 step is a blend of 0.5, so half of the move by 1 is shown.
    w.world->runFrame(0.01);  // halfway to the next step
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(start + Vec3(0.5f, 0.0f, 0.0f))).length(), 0.0f, kTol);

    // The body already stands at start + 1, so this move is 2.5 long.
    const Vec3 far = start + Vec3(1.0f + 2.5f, 0.0f, 0.0f);  // beyond the limit of 2
    c.rig.collider->SetPosition(far);
    // A blend would still show the pose before the move, start + 1, at this moment.
    w.world->runFrame(0.01);  // completes the step
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(far)).length(), 0.0f, kTol);
    // A blend would now stand halfway, at start + 2.25. Checking a second frame shows that the old
    // pose does not come back after the jump.
    w.world->runFrame(0.01);
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(far)).length(), 0.0f, kTol);
}

TEST(SpriteAnimatorTest, ExtrapolatesAlongTheVelocityOrShowsTheBodyOrTheLockedController) {
    Stage w;
    Character c = addCharacter(*w.world, {0.0f, 5.0f, 0.0f});
    c.rig.controller->m_Gravity = 0.0f;
    w.frames(2);
    const Vec3 at = c.rig.pos();
    // Over the 0.01 seconds of the next frame this velocity carries the sprite ahead by (0.04,
    // 0.02).
    c.rig.collider->SetVelocity({4.0f, 2.0f});
    c.animator->setInterpolation(SpriteInterpolation::Extrapolate);
    w.world->runFrame(0.01);  // no step: half a step ahead
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(at + Vec3(0.04f, 0.02f, 0.0f))).length(), 0.0f, kTol);

    c.animator->setInterpolation(SpriteInterpolation::None);
    // Cleared so that the move below is the only thing that can shift the body.
    c.rig.collider->SetVelocity(Vec2::zero());
    c.rig.collider->SetPosition(at + Vec3(0.3f, 0.0f, 0.0f));
    // 0.01 + 0.005 is still short of a step of 0.02, so the new position is shown without waiting
    // for one.
    w.world->runFrame(0.005);
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(at + Vec3(0.3f, 0.0f, 0.0f))).length(), 0.0f, kTol);

    c.animator->setInterpolation(SpriteInterpolation::Interpolate);
    c.rig.controller->LockMovement(true);
    c.rig.collider->SetPosition(at + Vec3(0.6f, 0.0f, 0.0f));
    w.world->runFrame(0.005);  // locked: the controller object's own position, not the blend
    // The expected place is read from the controller's object after the frame, whatever the frame
    // did to it.
    EXPECT_NEAR((c.pivotPos() - Character::pivotFor(c.rig.go->transform().position())).length(), 0.0f, kTol);
}

TEST(SpriteAnimatorTest, DanglingFallsBackToIdleWhichRestartsOnlyAfterAnotherState) {
    Stage w;
    Character c = addCharacter(*w.world, {0.0f, 5.0f, 0.0f});
    c.animator->setEnabled(false);  // requests come from the test alone
    // Time now passes only through the advance() call below, which keeps the normalized times
    // exact.
    c.machine->perFrameUpdate = false;
    // Starting in another state makes the change to Idle visible.
    c.machine->play("Moth.Run");

    c.animator->StartAnimation("Dangling");
    EXPECT_EQ(c.animator->getAnimationName(), "Idle");
    EXPECT_EQ(c.machine->currentState().name, "Moth.Idle");
    // Leaves a mark in the playback: 0.3 seconds of a one second state is 0.3, and a restart would
    // put it back to 0.
    c.machine->advance(0.3f);
    c.animator->StartAnimation("Dangling");  // Idle plays already: not restarted
    EXPECT_NEAR(c.machine->currentState().normalizedTime, 0.3f, kTol);

    // Once Run has been requested, the same fallback starts Idle from 0 again.
    c.animator->StartAnimation("Run");
    c.animator->StartAnimation("Dangling");
    EXPECT_EQ(c.machine->currentState().name, "Moth.Idle");
    EXPECT_NEAR(c.machine->currentState().normalizedTime, 0.0f, kTol);

    c.animator->StartAnimation("Swim");  // unknown: nothing changes
    EXPECT_EQ(c.animator->getAnimationName(), "Idle");
    EXPECT_EQ(c.machine->currentState().name, "Moth.Idle");
}

TEST(SpriteAnimatorTest, OffsetsApplyForEveryRequestedStateEvenWithoutAStateMachine) {
    Stage w;
    Character c = addCharacter(*w.world, {0.0f, 5.0f, 0.0f}, [](Character& ch) {
        // "Crouch" is listed twice and the first entry must win; taking the second would put the
        // sprite 9 units away.
        ch.animator->m_AnimOffsets = {{"Crouch", {0.0f, -0.3f, 0.0f}}, {"Run", {0.1f, 0.0f, 0.0f}},
                                      {"Crouch", {9.0f, 9.0f, 9.0f}}};
    });
    // One frame lets the animator take its start height, to which the offsets are added. After
    // that it is switched off, so that the requests below are the only ones.
    w.frames(1);
    c.animator->setEnabled(false);
    qm::Transform& sprite = c.animator->transform();

    c.animator->StartAnimation("Run");
    EXPECT_EQ(sprite.localPosition(), Vec3(0.1f, kSpriteHeight, 0.0f));
    c.animator->StartAnimation("Crouch");  // no such state: offset all the same, name kept
    EXPECT_EQ(c.animator->getAnimationName(), "Run");
    // -0.25 - 0.3 = -0.55 in height, and x is back at 0: an offset replaces the one before it and
    // does not add to it.
    EXPECT_NEAR((sprite.localPosition() - Vec3(0.0f, kSpriteHeight - 0.3f, 0.0f)).length(), 0.0f, kTol);
    // Idle has no entry in the list, so the sprite returns to its plain start height.
    c.animator->StartAnimation("Idle");
    EXPECT_EQ(sprite.localPosition(), Vec3(0.0f, kSpriteHeight, 0.0f));

    // Without a machine the offset still applies, but no state can be found, so the reported name
    // stays Idle.
    c.animator->m_SpriteAnimator = nullptr;
    c.animator->StartAnimation("Crouch");
    EXPECT_NEAR(sprite.localPosition().y, kSpriteHeight - 0.3f, kTol);
    EXPECT_EQ(c.animator->getAnimationName(), "Idle");
}

TEST(SpriteAnimatorTest, WithoutAControllerOrColliderItReportsOnceAndSwitchesOff) {
    // Round 0 removes the controller and round 1 the collider; either one missing is enough.
    for (int missing = 0; missing < 2; ++missing) {
        Stage w;
        Character c = addCharacter(*w.world, {0.0f, 5.0f, 0.0f}, [&](Character& ch) {
            if (missing == 0)
                ch.animator->m_CharacterController = nullptr;
            else
                ch.animator->m_CapsuleCollider = nullptr;
        });
        // The capture begins before the first frame, where the error is expected.
        qm::LogCapture log;
        // Five frames but one error: the component switches itself off and so does not report
        // again.
        w.frames(5);
        EXPECT_EQ(log.count(qm::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Sprite animator can't find properly set-up character"));
        EXPECT_FALSE(c.animator->enabled());
        // Neither faced, tilted nor animated.
        EXPECT_EQ(c.pivot->localScale(), Vec3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(c.pivot->localRotation(), qm::Quat());
        EXPECT_EQ(c.animator->transform().localPosition(), Vec3(0.0f, c.animator->GetStartHeight(), 0.0f));
        // The empty name shows that the animator requested no state; the machine is in Idle of its
        // own accord.
        EXPECT_EQ(c.animator->getAnimationName(), "");
        EXPECT_EQ(c.machine->currentState().name, "Moth.Idle");
    }
}

}  // namespace
