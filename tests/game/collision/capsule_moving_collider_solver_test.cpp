/*
 * Checks how a character is carried by the geometry it touches: moved and turned with it, given
 * its speed on letting go, or left behind. In each physics step the scripted mover shifts the
 * platform, and the solver passes that movement on to the character through the contact points it
 * holds. A small downward velocity keeps the character in contact, so most tests need at least one
 * step before they change anything. The expected values are worked out from the scripted movement
 * per step.
 */
#include "game/collision/capsule_moving_collider_solver.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "game/collision/debug_velocity_driver.h"
#include "game/collision/execution_order.h"

using namespace collision_test;
using qm::Vec2;
using qm::Vec3;

namespace {

// Level geometry that moves (and turns) itself by a scripted amount each physics step.
class ScriptedMover final : public qm::Component {
    QM_COMPONENT(ScriptedMover)

public:
    std::vector<Vec3> steps;  // the last one repeats
    float degreesPerStep = 0.0f;
    int count = 0;

    int executionOrder() const override { return CollisionExecutionOrder::kLevelGeometry; }
    void physicsStep() override {
        // The index stops at the last entry: with two entries, a count of 5 still reads entry 1.
        // An empty list is handled first because size() - 1 would wrap around.
        const Vec3 delta = steps.empty() ? Vec3::zero() : steps[std::min<std::size_t>(count, steps.size() - 1)];
        ++count;
        transform().setPosition(transform().position() + delta);
        if (degreesPerStep != 0.0f) transform().rotate(Vec3::forward(), degreesPerStep, qm::Space::World);
    }
};

// A character pressed onto a 4-wide platform (top at y = 0) by a small downward velocity.
struct PlatformRig {
    std::unique_ptr<qm::World> world = makeWorld();
    qm::GameObject& platform = addBox(*world, {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}, 0.0f, "Platform");
    ScriptedMover& mover = platform.addComponent<ScriptedMover>();
    // Must be declared before c: the callback sets it while c is being initialized, and a later
    // initializer would put it back to null.
    CapsuleMovingColliderSolver* solver = nullptr;
    ControlledCapsuleCollider& c = addCharacter(*world, {0.0f, 1.0f, 0.0f}, [this](ControlledCapsuleCollider& cc) {
        solver = &cc.gameObject().addComponent<CapsuleMovingColliderSolver>();
        cc.SetMovementSolver(solver);
        cc.gameObject().addComponent<DebugVelocityDriver>().velocity = {0.0f, -1.0f};
    });

    Vec3 position() { return c.GetCapsuleTransform().GetPosition(); }
    // Takes the character off the platform between two steps.
    void jumpOff() { c.SetPosition(position() + Vec3(0.0f, 3.0f, 0.0f)); }
};

TEST(SolverTest, StandingOnAMovingPlatformCarriesTheCharacter) {
    PlatformRig rig;
    rig.mover.steps = {{0.1f, 0.0f, 0.0f}};
    step(*rig.world);
    EXPECT_VEC_NEAR(rig.position(), Vec3(0.1f, 1.0f, 0.0f), kTol);
    step(*rig.world, 2);
    EXPECT_VEC_NEAR(rig.position(), Vec3(0.3f, 1.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(rig.solver->GetLastMovement(), Vec3(0.1f, 0.0f, 0.0f), kTol);
    // The points are used up by the step, so the contact shows in the previous count and not in
    // the list.
    EXPECT_EQ(rig.solver->GetPreviousAmountOfColPoints(), 1);
    EXPECT_TRUE(rig.solver->GetColPoints().empty());
}

TEST(SolverTest, LettingGoKeepsThePlatformSpeedWhenAsked) {
    struct Case {
        const char* name;
        Vec3 platformStep;
        bool disableDownwards;
        bool clearFirst;
        Vec2 gained;
    };
    // The gained speed is the platform's movement per step divided by the step time: 0.1 in a step
    // of 0.02 s gives 5.
    const Case cases[] = {
        {"sideways", {0.1f, 0.0f, 0.0f}, false, false, {5.0f, 0.0f}},
        {"downwards dropped", {0.0f, -0.1f, 0.0f}, true, false, {0.0f, 0.0f}},
        {"downwards kept", {0.0f, -0.1f, 0.0f}, false, false, {0.0f, -5.0f}},
        {"after a respawn", {0.1f, 0.0f, 0.0f}, false, true, {0.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlatformRig fresh;
        fresh.mover.steps = {k.platformStep};
        fresh.solver->m_ApplyLastMovementAsVelocity = true;
        fresh.solver->m_DisableDownwardsLastMovement = k.disableDownwards;
        step(*fresh.world, 2);
        if (k.clearFirst) fresh.solver->clearLastMovement();
        // The two steps before this gave the solver a movement to remember; the step after it
        // finds no contact and turns that movement into velocity.
        fresh.jumpOff();
        step(*fresh.world);
        EXPECT_VEC_NEAR(fresh.c.GetVelocity(), Vec2(0.0f, -1.0f) + k.gained, kTol);
        EXPECT_EQ(fresh.solver->GetLastMovement(), Vec3::zero());
    }
}

TEST(SolverTest, TurningPlatformTurnsAndSwingsTheCharacterWithIt) {
    PlatformRig rig;
    rig.mover.degreesPerStep = 10.0f;
    step(*rig.world);
    const float a = 10.0f * 0.0174532925f;
    const Vec3 pivot(0.0f, -0.5f, 0.0f);
    EXPECT_VEC_NEAR(rig.c.GetUpDirection(), Vec3(-std::sin(a), std::cos(a), 0.0f), kTol);
    // The character's center starts 1.5 above the platform's center, so it swings on an arc of
    // that radius to about (-0.26, 0.98).
    EXPECT_VEC_NEAR(rig.position(), pivot + Vec3(-1.5f * std::sin(a), 1.5f * std::cos(a), 0.0f), kTol);
}

TEST(SolverTest, EscapeLetsGoOfAPlatformFallingAwayButNotOfOnePushing) {
    struct Case {
        const char* name;
        float jump;
        float characterRise;
    };
    const Case cases[] = {{"drops away", -0.5f, 0.0f}, {"pushes up", 0.5f, 0.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlatformRig fresh;
        fresh.solver->m_UseEscapeAcceleration = true;
        // Two slow steps come first, so that the third is a sudden change in the platform's
        // movement. The height to compare with is read just before it.
        fresh.mover.steps = {{0.0f, -0.01f, 0.0f}, {0.0f, -0.01f, 0.0f}, {0.0f, k.jump, 0.0f}, {0.0f, 0.0f, 0.0f}};
        step(*fresh.world, 2);
        const float before = fresh.position().y;
        step(*fresh.world);
        EXPECT_NEAR(fresh.position().y, before + k.characterRise, kTol);
    }
}

TEST(SolverTest, ObjectsTaggedNoColliderNeverCarry) {
    PlatformRig rig;
    rig.platform.setTag("NoCollider");
    rig.mover.steps = {{0.1f, 0.0f, 0.0f}};
    step(*rig.world, 3);
    // The platform has moved 0.3 but, being 4 wide, is still under the character, so the tag and
    // not a lost contact explains why it stays.
    EXPECT_VEC_NEAR(rig.position(), Vec3(0.0f, 1.0f, 0.0f), kTol);
    EXPECT_EQ(rig.solver->GetPreviousAmountOfColPoints(), 0);
}

TEST(SolverTest, PointOnADestroyedObjectIsDropped) {
    PlatformRig rig;
    step(*rig.world);
    qm::GameObject& other = addBox(*rig.world, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Doomed");
    // Without the downward velocity the character is not pressed onto the platform, which leaves
    // the point added by hand as the one under test.
    rig.c.gameObject().getComponent<DebugVelocityDriver>()->setEnabled(false);
    rig.solver->AddColPoint(&other.transform(), {5.0f, 0.5f, 0.0f}, Vec3::up());
    rig.world->destroy(other);
    rig.world->runFrame(0.0);  // no physics step: only the deferred destruction
    step(*rig.world);
    EXPECT_TRUE(rig.solver->GetColPoints().empty());
    EXPECT_VEC_NEAR(rig.position(), Vec3(0.0f, 1.0f, 0.0f), kTol);
}

}  // namespace
