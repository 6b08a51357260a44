/*
 * Drives the grounded character controller through physics steps of 0.02 s and checks what they
 * leave behind: speed, position, ground contact, jumps, animation state and switched components.
 * Tests on the GroundedTest fixture share one world and one character on a floor. The plain tests
 * build a world per run or case, to compare runs or vary the set-up, and have to reset the game
 * globals themselves once that world is gone. Timing matters throughout: a button press acts in
 * the next step, while a joystick value needs one step to arrive and acts in the one after it.
 */
#include "game/control/grounded_character_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "controller_test_scene.h"
#include "engine/log/log_capture.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/input/direction_input.h"
#include "game/presentation/sprite_animator.h"
#include "support/game_globals.h"

using namespace control_test;
using qm::Vec2;
using qm::Vec3;

namespace {

using GroundedRig = Rig<GroundedCharacterController>;
using Configure = std::function<void(GroundedRig&)>;

// Everything a step left behind, for runs that are compared with each other.
struct StepState {
    bool grounded = false;
    Vec2 vel;
    Vec3 pos;
    // True only for the step in which OnJump was raised, not for the whole flight.
    bool jumped = false;
};

// A run in a world of its own: `build` adds the geometry, the character starts at `start`
// with `input` held on the joystick, and jump is held from `pressFrame` on.
std::vector<StepState> runCourse(const std::function<void(qm::World&)>& build, Vec3 start, Vec2 input, int frames,
                                 std::optional<int> pressFrame = std::nullopt) {
    // Index f of the result is the state after step f, and a press at pressFrame f is already seen
    // by that step. So the state at f - 1 is what step f started from.
    std::vector<StepState> states;
    {
        // The inner scope destroys the character and its world before the globals are reset below.
        auto world = collision_test::makeWorld();
        build(*world);
        addManager(*world);
        GroundedRig rig = addCharacter(*world, start, [](GroundedRig&) {});
        bool jumped = false;
        rig.controller->OnJump.Subscribe([&jumped] { jumped = true; });
        setMove(*world, input);
        for (int f = 0; f < frames; ++f) {
            if (pressFrame && f == *pressFrame) rig.press();
            jumped = false;
            step(*world);
            states.push_back({rig.collider->IsGrounded(), rig.vel(), rig.pos(), jumped});
        }
    }
    qm::test::resetGameGlobals();
    return states;
}

// Returns -1 if nothing matches. The callers add 1 to the result, so a failed search becomes 0 and
// their ASSERT_GT stops the test before the number is used as an index.
int firstFrame(const std::vector<StepState>& states, int from, const std::function<bool(const StepState&)>& pred) {
    for (int i = from; i < static_cast<int>(states.size()); ++i)
        if (pred(states[i])) return i;
    return -1;
}

void floorOnly(qm::World& world) { collision_test::addFloor(world); }

// A floor that ends at x = 0, with a catch floor far below.
void ledgeCourse(qm::World& world) {
    collision_test::addBoxBelow(world, {-10.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 1.0f}, "Ledge");
    collision_test::addFloor(world, -30.0f);
}

struct GroundedTest : ControllerTest {
    GroundedRig rig;

    // Walls and ceilings are added before this call, so that its closing step already sees them.
    // `configure` runs while the character is being put together, before that step.
    void makeOnFloor(const Configure& configure = [](GroundedRig&) {}) {
        collision_test::addFloor(*world);
        addManager(*world);
        rig = addCharacter(*world, {0.0f, 1.0f, 0.0f}, configure);
        step(*world);  // start: the player input attaches, the context is refreshed
    }
    // Lets the jump rule's "last jump at time 0" pass before a test jumps.
    void settle() { step(*world, 8); }
};

// --- walking, braking and friction ---

struct BrakeCase {
    const char* name;
    float startSpeed;
    float input;
    // When false, the stopping force is left out while the stick points against the motion; with
    // the stick released it still acts.
    bool brakeWhileSteering;
    float expected;  // speed along x after one step, defaults: walk 90, stop 100, friction 8
};

TEST_F(GroundedTest, OneGroundStepOfInputBrakingAndFriction) {
    const BrakeCase cases[] = {
        {"input from rest accelerates, friction acts", 0.0f, 1.0f, true, 1.8f - 0.16f},
        {"above the apply limit the input adds nothing", 25.0f, 1.0f, true, 25.0f - 0.16f},
        {"input against the motion still acts, with braking", 25.0f, -1.0f, true, 25.0f - 1.8f - 2.0f - 0.16f},
        {"no input: braking and friction", 10.0f, 0.0f, true, 10.0f - 2.0f - 0.16f},
        {"braking stops exactly, never past zero", 1.5f, 0.0f, true, 0.0f},
        {"only the input turns the character around", 0.1f, -1.0f, true, 0.1f - 1.8f + 0.16f},
        {"steering against the motion without active braking", 10.0f, -1.0f, false, 10.0f - 1.8f - 0.16f},
        {"no input brakes even without active braking", 10.0f, 0.0f, false, 10.0f - 2.0f - 0.16f},
    };
    makeOnFloor();
    for (const BrakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.controller->m_ApplyStoppingForceWhenActivelyBraking = c.brakeWhileSteering;
        rig.controller->SpawnAndResetAtPosition({0.0f, 1.0f, 0.0f});
        setMove(*world, {c.input, 0.0f});
        step(*world);  // the input reaches the controller from the next frame on
        // Set after the step that delivers the joystick value, so whatever that step did to the
        // speed is overwritten and just the next one is measured.
        rig.collider->SetVelocity({c.startSpeed, 0.0f});
        step(*world);
        EXPECT_NEAR(rig.vel().x, c.expected, 1e-4f);
        EXPECT_NEAR(rig.vel().y, 0.0f, 1e-5f);
    }
}

TEST_F(GroundedTest, ABrakedCharacterStaysAtRest) {
    makeOnFloor();
    // Less than the 2.0 that one step of braking can take away, so the speed is gone within the
    // first step.
    rig.collider->SetVelocity({1.5f, 0.0f});
    step(*world, 5);
    EXPECT_EQ(rig.vel().x, 0.0f);
    EXPECT_NEAR(rig.pos().x, 0.0f, kTol);  // braked before the move: it never left
}

// --- gravity ---

struct SlopeCase {
    const char* name;
    bool intoNormal;
    bool slides;
};

TEST(GroundedSlope, GravityIntoTheGroundNormalHoldsTheCharacterOnASlope) {
    const SlopeCase cases[] = {{"into the normal", true, false}, {"straight down", false, true}};
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StepState> states;
        {
            auto world = collision_test::makeWorld();
            const Vec3 point{0.0f, 0.0f, 0.0f};
            collision_test::addSlab(*world, point, 30.0f, {12.0f, 1.0f, 1.0f});
            addManager(*world);
            const Vec3 normal = qm::Quat::euler(0.0f, 0.0f, 30.0f) * Vec3::up();
            // Center of the capsule's lower sphere: its radius of 0.25 plus a gap of 0.02 along
            // the normal. The character's own center lies 0.75 straight above. With the normal at
            // (-0.5, 0.866) the character starts at about (-0.135, 0.984), just clear of the slab.
            const Vec3 downCenter = point + normal * (0.25f + 0.02f);
            GroundedRig rig = addCharacter(*world, downCenter + Vec3(0.0f, 0.75f, 0.0f), [&](GroundedRig& r) {
                r.controller->m_ApplyGravityIntoGroundNormal = c.intoNormal;
                r.controller->m_StoppingForce = 0.0f;  // nothing but gravity acts along the slope
                r.controller->m_FrictionConstant = 0.0f;
            });
            step(*world, 5);
            ASSERT_TRUE(rig.collider->IsGrounded());
            const Vec3 before = rig.pos();
            // These 20 steps are 0.4 s. Gravity loses 1 of speed per step, so it is 50, of which
            // 25 act along a 30 degree slope: at least 0.5 * 25 * 0.16 = 2 units of sliding, well
            // past the 0.5 asked for and still on the slab.
            step(*world, 20);
            const float moved = (rig.pos() - before).length();
            if (c.slides) {
                EXPECT_GT(moved, 0.5f);
                EXPECT_LT(rig.pos().x, before.x);  // downhill
            } else {
                EXPECT_LT(moved, 1e-4f);
                EXPECT_TRUE(rig.collider->IsGrounded());
            }
        }
        qm::test::resetGameGlobals();
    }
}

// --- jump buffer, grace time and the jump rules ---

TEST(GroundedJump, APressShortlyBeforeLandingJumpsInTheFirstGroundedStep) {
    const Vec3 start{0.0f, 3.0f, 0.0f};
    // The run without a press finds the landing frame. It holds for the runs below as well,
    // because they have the same course and start, and a cached press changes nothing about the
    // fall until a jump starts.
    const auto dry = runCourse(floorOnly, start, {}, 60);
    // The first step that starts on the ground follows the step that landed.
    const int landing = firstFrame(dry, 0, [](const StepState& s) { return s.grounded; }) + 1;
    // Keeps the earliest press, six frames before landing, inside the run.
    ASSERT_GT(landing, 10);

    // 0.08 s before landing: still cached.
    const auto early = runCourse(floorOnly, start, {}, landing + 3, landing - 4);
    EXPECT_FALSE(early[landing - 1].jumped);
    EXPECT_TRUE(early[landing].jumped);
    EXPECT_NEAR(early[landing].vel.y, 32.0f, 1e-4f);  // the downward speed was dropped first

    // 0.12 s before landing: the cache has expired; the held button starts nothing later.
    const auto late = runCourse(floorOnly, start, {}, landing + 20, landing - 6);
    for (int i = 0; i < static_cast<int>(late.size()); ++i) EXPECT_FALSE(late[i].jumped) << "frame " << i;
}

TEST(GroundedJump, WalkingOffALedgeAJumpStartsOnlyWithinTheGraceTime) {
    const Vec3 start{-2.0f, 1.0f, 0.0f};
    const Vec2 right{1.0f, 0.0f};
    const auto dry = runCourse(ledgeCourse, start, right, 60);
    // The first step that starts in the air follows the step that walked off.
    const int left = firstFrame(dry, 5, [](const StepState& s) { return !s.grounded; }) + 1;
    ASSERT_GT(left, 5);

    // 0.04 s after the last grounded step.
    const auto inTime = runCourse(ledgeCourse, start, right, left + 10, left + 1);
    EXPECT_TRUE(inTime[left + 1].jumped);
    // The full 32 although the character was already falling: its downward speed is dropped, not
    // subtracted from the jump.
    EXPECT_NEAR(inTime[left + 1].vel.y, 32.0f, 1e-4f);

    // 0.16 s after: nothing, and the press is long expired when the character lands.
    const auto tooLate = runCourse(ledgeCourse, start, right, left + 120, left + 7);
    for (int i = 0; i < static_cast<int>(tooLate.size()); ++i) EXPECT_FALSE(tooLate[i].jumped) << "frame " << i;
}

TEST_F(GroundedTest, AnEarlyReleaseCutsTheJumpOnlyOnceTheSpeedIsDownTo30) {
    struct Case {
        const char* name;
        bool releaseAfterOneStep;
        float afterThreeSteps;
    };
    // The cut is decided by the speed a step starts with. After the jump step leaves 32, the next
    // two start at 32 and 31, above 30, and only lose 1 each. The third starts at 30: a released
    // button cuts that to 0 and gravity makes it -1, a held one leaves 29.
    const Case cases[] = {{"tap", true, -1.0f}, {"held", false, 29.0f}};
    makeOnFloor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.controller->SpawnAndResetAtPosition({0.0f, 1.0f, 0.0f});
        // The button has to be up for a while first, since a button that stays held starts no
        // second jump.
        rig.release();
        settle();
        rig.press();
        step(*world);
        EXPECT_NEAR(rig.vel().y, 32.0f, 1e-4f);
        if (c.releaseAfterOneStep) rig.release();
        step(*world);
        EXPECT_NEAR(rig.vel().y, 31.0f, 1e-4f);  // still above 30: no cut yet
        step(*world);
        EXPECT_NEAR(rig.vel().y, 30.0f, 1e-4f);
        step(*world);
        EXPECT_NEAR(rig.vel().y, c.afterThreeSteps, 1e-4f);  // cut to 0, then one step of gravity
        rig.release();
        // 2.4 s, while an uncut jump at 32 against gravity 50 is back on the floor after about 1.3
        // s. The next case starts from rest.
        step(*world, 120);
    }
}

TEST_F(GroundedTest, TwoDefaultJumpsNeverStartWithin012SecondsEvenUnderACeiling) {
    // The ceiling 0.1 above the head sends every jump straight back to the ground.
    collision_test::addBox(*world, {0.0f, 2.6f, 0.0f}, {6.0f, 1.0f, 1.0f}, 0.0f, "Ceiling");
    makeOnFloor();
    std::vector<float> jumps;
    rig.controller->OnJump.Subscribe([&] { jumps.push_back(world->time().fixedTime()); });
    // A new press every 0.04 s keeps a fresh one waiting whenever the character touches the
    // ground, so the time between jumps is limited by the jump rule and not by missing input.
    for (int f = 0; f < 150; ++f) {
        if (f % 2 == 0) rig.press();
        else rig.release();
        step(*world);
    }
    ASSERT_GE(jumps.size(), 5u);
    // Jumps start on whole steps, so a gap of six steps is 0.12 s give or take rounding and must
    // fail here. The shortest one that passes is seven steps, 0.14 s. The count check above keeps
    // this loop from passing with nothing to compare.
    for (std::size_t i = 1; i < jumps.size(); ++i) EXPECT_GT(jumps[i] - jumps[i - 1], 0.12f + 1e-4f);
}

TEST_F(GroundedTest, AHeldJumpButtonJumpsOnceHowEverOftenTheCharacterLands) {
    makeOnFloor();
    settle();
    int jumps = 0;
    rig.controller->OnJump.Subscribe([&] { ++jumps; });
    rig.press();
    // Five seconds, several times the length of one jump, so the character lands long before the
    // end with the button still down.
    step(*world, 250);
    EXPECT_EQ(jumps, 1);
    rig.release();
    // This step lets the input see the button up; only then does the following press count as a
    // new one.
    step(*world);
    rig.press();
    step(*world);
    EXPECT_EQ(jumps, 2);
}

TEST(GroundedJumpAlignment, AJumpLeavesAlongTheLastGroundNormalWithFactorOne) {
    for (float factor : {0.0f, 1.0f}) {
        SCOPED_TRACE(factor);
        {
            auto world = collision_test::makeWorld();
            const Vec3 normal = qm::Quat::euler(0.0f, 0.0f, 30.0f) * Vec3::up();
            collision_test::addSlab(*world, {}, 30.0f, {12.0f, 1.0f, 1.0f});
            addManager(*world);
            GroundedRig rig = addCharacter(*world, normal * 0.27f + Vec3(0.0f, 0.75f, 0.0f), [&](GroundedRig& r) {
                r.controller->m_JumpAlignedToGroundFactor = factor;
            });
            step(*world, 8);
            ASSERT_TRUE(rig.collider->IsGrounded());
            rig.press();
            step(*world);
            // With factor 0 the jump goes straight up, with factor 1 along the slab's normal, so a
            // speed of 32 becomes about (-16, 27.7).
            const Vec2 expected = factor == 0.0f ? Vec2(0.0f, 1.0f) : Vec2(normal.x, normal.y);
            EXPECT_NEAR(rig.vel().length(), 32.0f, 0.05f);
            // The dot product of two unit vectors is 1 when they point the same way; the tolerance
            // allows about 2.5 degrees.
            EXPECT_NEAR(Vec2::dot(rig.vel().normalized(), expected), 1.0f, 1e-3f);
        }
        qm::test::resetGameGlobals();
    }
}

TEST_F(GroundedTest, TheOnScreenJumpButtonIsTakenOnceAndItsHoldKeepsTheJumpUncut) {
    makeOnFloor();
    settle();
    Controll& controls = *We::theM->controll;
    controls.Jump();
    step(*world);
    EXPECT_NEAR(rig.vel().y, 32.0f, 1e-4f);
    EXPECT_FALSE(controls.justJumping);  // the controller took the press
    EXPECT_TRUE(controls.jumping);
    // The third of these steps starts at 30, where a released button would be cut. Getting 29
    // shows that the on-screen hold counts like a held device button.
    step(*world, 3);
    EXPECT_NEAR(rig.vel().y, 29.0f, 1e-4f);  // held on screen: no cut
    controls.JumpUp();
    step(*world);
    EXPECT_NEAR(rig.vel().y, -1.0f, 1e-4f);  // released at 29: cut to 0, one step of gravity
}

TEST_F(GroundedTest, ClearJumpDropsTheCachedPressAndTheHeldButton) {
    makeOnFloor();
    rig.press();
    step(*world);  // too early to jump (the last jump counts as time 0): only cached
    ASSERT_TRUE(rig.controller->GetJumpIsCached());
    rig.controller->clearJump();
    EXPECT_FALSE(rig.controller->GetJumpIsCached());
    EXPECT_FALSE(rig.jump().IsActuallyPressed());
    // Gives the button a step in which a release would normally show up as an edge.
    step(*world);
    EXPECT_FALSE(rig.jump().m_IsPressed);
    EXPECT_FALSE(rig.jump().m_WasJustReleased);  // dropped silently
}

TEST_F(GroundedTest, LaunchAndJumpSetTheVelocityDifferently) {
    makeOnFloor();
    int raised = 0;
    rig.controller->OnJump.Subscribe([&] { ++raised; });
    rig.collider->SetVelocity({2.0f, 0.0f});
    // No step runs in this test, so the velocities are exact. With false the launch is added, (2,
    // 0) + (1, 5) = (3, 5); with true it replaces the old velocity. Neither raises OnJump or
    // allows a jump cut.
    rig.controller->LaunchCharacter({1.0f, 5.0f}, false);
    EXPECT_EQ(rig.vel(), Vec2(3.0f, 5.0f));
    rig.controller->LaunchCharacter({1.0f, 5.0f}, true);
    EXPECT_EQ(rig.vel(), Vec2(1.0f, 5.0f));
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(rig.controller->GetJumpCutPossible());
    // With these flags the jump is added to the current velocity, (1, 5) + (0, 7) = (1, 12).
    // Unlike a launch it raises OnJump and can be cut.
    rig.controller->Jump({0.0f, 7.0f}, false, true, false);
    EXPECT_EQ(rig.vel(), Vec2(1.0f, 12.0f));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(rig.controller->GetJumpCutPossible());
    rig.controller->changeVelocity(16.0f, 40.0f, 5.0f);
    EXPECT_EQ(rig.controller->GetJumpVelocity(), 16.0f);
    EXPECT_EQ(rig.controller->m_Gravity, 40.0f);
    EXPECT_EQ(rig.controller->m_AirForceApplyLimit, 5.0f);
}

// --- animation states ---

TEST_F(GroundedTest, DefaultAnimationStates) {
    makeOnFloor();
    settle();
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "Idle");
    setMove(*world, {1.0f, 0.0f});
    step(*world, 2);
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "Run");
    setMove(*world, {});
    // Long enough for the run to brake to a stop; any sideways speed left over would turn the jump
    // below into JumpSide.
    step(*world, 20);

    rig.press();
    step(*world);
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "JumpStraight");
    // The state is worked out from the velocity at the moment of the query, so setting a new
    // velocity is enough and no step is needed in between.
    rig.collider->SetVelocity({3.0f, 20.0f});
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "JumpSide");
    step(*world, 8);  // past the grace time plus 0.02: no longer "just jumped"
    rig.collider->SetVelocity({0.0f, 5.0f});
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "FallUpStraight");
    rig.collider->SetVelocity({-2.0f, 5.0f});
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "FallUpSide");
    // Zero vertical speed already counts as falling; the FallUp states need a speed above zero.
    rig.collider->SetVelocity({0.0f, 0.0f});
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "FallStraight");
    rig.collider->SetVelocity({0.5f, -3.0f});
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "FallSide");
}

// The animator asks for the state once per rendered frame, between physics steps: the jump
// still counts as just made for as long as the physics steps see it so.
TEST_F(GroundedTest, AnimationStatesReadThePhysicsStepClockBetweenSteps) {
    makeOnFloor();
    settle();
    rig.press();
    step(*world);
    step(*world, 6);  // 0.12 after the jump: the last moment it counts as just made
    world->runFrame(0.01);  // half a step of rendered time, no physics step
    ASSERT_GT(rig.vel().y, 0.0f);
    // Counted in rendered time the jump would be 0.13 s old, past the limit, and the state would
    // be FallUpStraight. The answer has to come from the last physics step, at 0.12 s.
    EXPECT_TRUE(rig.controller->DidJustJump());
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "JumpStraight");
}

// --- the physics-step sequence and the façade ---

TEST_F(GroundedTest, ALockedCharacterKeepsItsVelocityAndIsNotMoved) {
    makeOnFloor();
    rig.controller->SetPosition({0.0f, 6.0f, 0.0f});
    rig.collider->SetVelocity({1.0f, -2.0f});
    rig.controller->LockMovement(true);
    // Unlocked, these ten steps would add -10 to the vertical speed. The lock skips gravity as
    // well as the move, and the velocity is still there when the lock is lifted.
    step(*world, 10);
    EXPECT_VEC_NEAR(rig.pos(), Vec3(0.0f, 6.0f, 0.0f), kTol);
    EXPECT_EQ(rig.vel(), Vec2(1.0f, -2.0f));
    EXPECT_TRUE(rig.controller->IsMovementLocked());
    rig.controller->LockMovement(false);
    step(*world);
    EXPECT_LT(rig.pos().y, 6.0f);
}

TEST_F(GroundedTest, SetPositionRefreshesTheContactContextAtOnce) {
    collision_test::addBox(*world, {3.0f, 5.0f, 0.0f}, {1.0f, 10.0f, 1.0f}, 0.0f, "Wall");
    makeOnFloor();
    ASSERT_FALSE(rig.collider->GetSideCastInfo().m_HasHitSide);
    // The wall's face is at x = 2.5, so a center at 2.23 leaves a gap of 0.02 beside the capsule.
    // No step follows, so the contact found below comes from SetPosition itself.
    rig.controller->SetPosition({3.0f - 0.5f - 0.25f - 0.02f, 4.0f, 0.0f});  // airborne, beside the wall
    EXPECT_TRUE(rig.collider->GetSideCastInfo().m_HasHitSide);
    EXPECT_FALSE(rig.collider->IsGrounded());
}

TEST_F(GroundedTest, SpawnAndResetStopsPlacesDropsTheContactPointsAndFacesRight) {
    SpriteAnimator* sprite = nullptr;
    makeOnFloor([&](GroundedRig& r) {
        qm::GameObject& pivot = world->createObject("Pivot", &r.go->transform());
        sprite = &world->createObject("Sprite", &pivot.transform()).addComponent<SpriteAnimator>();
        sprite->m_CharacterController = r.controller;
        sprite->m_CapsuleCollider = r.collider;
    });
    // From here each thing the respawn has to undo is given a different value first: facing left,
    // in the air, moving and with a contact point recorded.
    sprite->m_LastGoodDirection = {-1.0f, 0.0f};
    rig.controller->SetPosition({-4.0f, 5.0f, 0.0f});
    rig.collider->SetVelocity({4.0f, -9.0f});
    rig.collider->AddColPoint(&rig.go->transform(), {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_FALSE(rig.solver->GetColPoints().empty());
    rig.controller->SpawnAndResetAtPosition({2.0f, 1.0f, 0.0f});
    EXPECT_EQ(rig.vel(), Vec2(0.0f, 0.0f));
    EXPECT_VEC_NEAR(rig.pos(), Vec3(2.0f, 1.0f, 0.0f), kTol);
    EXPECT_TRUE(rig.collider->IsGrounded());
    EXPECT_TRUE(rig.solver->GetColPoints().empty());
    EXPECT_EQ(sprite->m_LastGoodDirection, Vec2(1.0f, 0.0f));
}

TEST_F(GroundedTest, SpawnForgetsAFallSoReachingTheStartIsNoFatalLanding) {
    makeOnFloor();
    rig.controller->SetPosition({0.0f, 30.0f, 0.0f});
    rig.collider->SetVelocity({0.0f, -45.0f});
    step(*world);  // airborne and falling faster than deathHeight
    ASSERT_FALSE(rig.controller->lastIsGround);
    // deathHeight is compared with a vertical speed, not with a height. The fall is faster than
    // the limit when lastVeclocity is the smaller, more negative number.
    ASSERT_LT(rig.controller->lastVeclocity, rig.controller->deathHeight);
    rig.controller->SpawnAndResetAtPosition({0.0f, 1.0f, 0.0f});
    // These two fields carry the previous step's state into the next. If they kept the fall,
    // standing at the start would look like landing at that speed.
    EXPECT_TRUE(rig.controller->lastIsGround);
    EXPECT_FLOAT_EQ(rig.controller->lastVeclocity, 0.0f);
}

TEST_F(GroundedTest, OffCharacterSwitchesTheBodyInputAndExtraScripts) {
    qm::GameObject* extra = nullptr;
    makeOnFloor([&](GroundedRig& r) {
        extra = &world->createObject("ExtraPlayerScripts", &r.go->transform());
        r.go->addComponent<qm::Rigidbody>().isKinematic = true;
        r.go->addComponent<qm::CapsuleCollider>();
        r.go->addComponent<CapsuleVolumeIntegrity>();
    });
    setMove(*world, {1.0f, 0.0f});
    step(*world, 2);
    // The argument is the state to switch to: false turns the parts off, true turns them on again.
    rig.controller->offCharacter(false);
    EXPECT_FALSE(rig.controller->enabled());
    EXPECT_FALSE(rig.collider->enabled());
    EXPECT_FALSE(rig.solver->enabled());
    EXPECT_FALSE(rig.input->enabled());
    EXPECT_FALSE(rig.go->getComponent<CapsuleVolumeIntegrity>()->enabled());
    EXPECT_FALSE(extra->activeSelf());
    // The joystick is still held to the right, so the zero comes from switching the character off.
    EXPECT_EQ(rig.controller->GetInputMovement(), Vec2(0.0f, 0.0f));
    rig.controller->offCharacter(true);
    EXPECT_TRUE(rig.controller->enabled() && rig.collider->enabled() && rig.solver->enabled() && rig.input->enabled());
    EXPECT_TRUE(rig.go->getComponent<CapsuleVolumeIntegrity>()->enabled());
    EXPECT_TRUE(extra->activeSelf());
}

TEST_F(GroundedTest, SetUpFaultsAreReportedWithTheirLines) {
    // Created before the characters, so that messages logged while they are set up are captured
    // too.
    qm::LogCapture log;
    collision_test::addFloor(*world);
    addManager(*world);
    GroundedRig noBody = addCharacter(*world, {5.0f, 3.0f, 0.0f}, [](GroundedRig& r) {
        // Runs after addCharacter has wired the collider and takes it away from the controller
        // alone. The rig keeps its own pointer, which is why pos() still works below.
        r.controller->SetControlledCollider(nullptr);
    });
    std::vector<InputElement> onlyMove;
    onlyMove.push_back(element("Move", InputElement::InputType::Direction, 0.6f));
    GroundedRig noJump = addCharacter(*world, {-5.0f, 1.0f, 0.0f}, [](GroundedRig&) {}, std::move(onlyMove));
    std::vector<InputElement> onlyJump;
    onlyJump.push_back(element("Jump", InputElement::InputType::Button));
    GroundedRig noMove = addCharacter(*world, {0.0f, 1.0f, 0.0f}, [](GroundedRig&) {}, std::move(onlyJump));
    setMove(*world, {1.0f, 0.0f});
    step(*world, 5);

    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Controlled collider not set up"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Jump input not set up in character input"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Move input not set up in character input"));
    // It was placed in the air, so an unchanged height shows that not even gravity was applied.
    EXPECT_NEAR(noBody.pos().y, 3.0f, kTol);  // no body: every step is a no-op
    EXPECT_EQ(noMove.controller->GetInputMovement(), Vec2(0.0f, 0.0f));
    EXPECT_NEAR(noMove.pos().x, 0.0f, kTol);  // never walks
    EXPECT_GT(noJump.pos().x, -5.0f);         // walks, never jumps
    EXPECT_EQ(noJump.controller->GetJumpInput(), nullptr);
}

}  // namespace
