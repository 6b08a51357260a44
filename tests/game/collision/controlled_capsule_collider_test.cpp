/*
 * Exercises the character's collision body from set-up through moving to turning. Most tests build
 * a small scene, call the body directly without running frames, and compare the pose, velocity and
 * recorded collisions with hand-computed values. A velocity is in units per second and a move
 * covers 0.02 s, so 3.0 becomes a displacement of 0.06. UpdateWithVelocity both moves the body and
 * refreshes its context, which is why grounding can be read right after it, and why the query
 * counts have to separate the two.
 */
#include "game/collision/controlled_capsule_collider.h"

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/log/log_capture.h"
#include "game/collision/collision_registration.h"
#include "game/collision/capsule_moving_collider_solver.h"

using namespace collision_test;
using qm::Vec2;
using qm::Vec3;

namespace {

// googletest constructs a new fixture for each test, so objects and layers set in one test cannot
// leak into another.
struct ColliderTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();
};

// --- set-up ---

TEST_F(ColliderTest, ComponentCreatedWithoutSceneValuesGetsTheEditorDefaults) {
    qm::GameObject& go = world->createObject("Player");
    // No frame is run before the checks: the layer, the mask and the lengths must already be in
    // place when addComponent returns.
    auto& c = go.addComponent<ControlledCapsuleCollider>();
    EXPECT_EQ(go.layer(), kPlayerLayer);  // moved off "Default"
    // The mask leaves out the character's own layer, which keeps its casts from hitting itself.
    EXPECT_EQ(c.GetLayerMask(), qm::LayerMask::all().without(kPlayerLayer));
    EXPECT_FLOAT_EQ(c.GetDefaultLength(), 1.5f);
    EXPECT_FLOAT_EQ(c.GetRadius(), 0.25f);
    EXPECT_FLOAT_EQ(c.GetMaxGroundedAngle(), 45.5f);
    EXPECT_FLOAT_EQ(c.GetMaxWallAngle(), 105.5f);
    EXPECT_FLOAT_EQ(c.GetMaxGrabAngle(), 45.5f);
    EXPECT_FLOAT_EQ(c.GetMaxEdgeAlignAngle(), 105.5f);
    EXPECT_FLOAT_EQ(c.GetWallCastDistance(), 0.05f);
    EXPECT_FLOAT_EQ(c.GetEdgeCastHorizontalDistance(), 0.07f);
    EXPECT_FLOAT_EQ(c.GetEdgeCastVerticalDistance(), 0.4f);
    EXPECT_FLOAT_EQ(c.GetEdgeAlignProbeDistance(), 1.0f);
    EXPECT_FLOAT_EQ(c.GetMovementCapsuleCastMargin(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetGroundedMargin(), 0.05f);
    EXPECT_FLOAT_EQ(c.GetSideCastMargin(), 0.05f);
    EXPECT_FLOAT_EQ(c.GetWallCastMargin(), 0.25f);
    EXPECT_FLOAT_EQ(c.GetEdgeCastVerticalMargin(), 0.05f);
    EXPECT_FLOAT_EQ(c.GetRotateCastMargin(), 0.02f);
    EXPECT_FLOAT_EQ(c.GetResizeCastMargin(), 0.02f);
    EXPECT_FLOAT_EQ(c.GetOptionalMoveCastMargin(), 0.04f);
    EXPECT_FALSE(c.getHengbian());
    EXPECT_EQ(c.GetMovementSolver(), nullptr);
    EXPECT_TRUE(c.AreCollisionsActive());
    EXPECT_FLOAT_EQ(c.GetLength(), 1.5f);
}

TEST_F(ColliderTest, SceneFileSetsFieldsByNameAndAMaskHittingTheCharacterIsReported) {
    // The world keeps a pointer to this registry, so hooks must be declared first and destroyed
    // last. Both registrations come before loading because the scene names its component types as
    // strings.
    qm::RuntimeHooks hooks;
    qm::registerEngine(hooks);
    registerCollision(hooks);
    qm::WorldOptions options;
    options.registry = &hooks.registry;
    qm::World sceneWorld(std::move(options));
    // The mask deliberately includes the character's own layer to provoke the error checked below.
    // The solver is linked by object name and component type, and the position gives two
    // coordinates, with z expected to be 0.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Player", "layer": "Player", "position": [1, 2], "components": [
            {"type": "CapsuleMovingColliderSolver"},
            {"type": "ControlledCapsuleCollider", "m_LayerMask": ["Default", "Player"], "m_Length": 1.0,
             "m_Radius": 0.3,
             "m_CapsuleMovingColliderSolver": {"ref": "Player", "component": "CapsuleMovingColliderSolver"}}
        ]}]})");
    // Capturing starts before the load, so the count of one error at the end covers both loading
    // and the first frame.
    qm::LogCapture log;
    qm::DataProblems problems;
    qm::SceneLoader(sceneWorld, problems).loadSceneJson(scene, "inline");
    // A mask that hits the character is a logged error, not a data problem, so this list stays
    // empty. The message is evaluated only on failure, when front() has an element to return.
    ASSERT_TRUE(problems.empty()) << problems.all().front().text();
    qm::test::stepFrames(sceneWorld, 1);

    auto* c = sceneWorld.findObjectOfType<ControlledCapsuleCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->GetDefaultLength(), 1.0f);
    EXPECT_FLOAT_EQ(c->GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(c->GetRadius(), 0.3f);
    EXPECT_EQ(c->gameObject().layer(), kPlayerLayer);
    EXPECT_EQ(c->GetMovementSolver(), sceneWorld.findObjectOfType<CapsuleMovingColliderSolver>());
    EXPECT_VEC_NEAR(c->GetCapsuleTransform().GetPosition(), Vec3(1.0f, 2.0f, 0.0f), kTol);
    EXPECT_TRUE(log.containsPrefix(qm::LogLevel::Error,
                                   "ControlledCapsuleCollider Layermask will hit the player itself! Please uncheck the "
                                   "\"Player\""));
    EXPECT_EQ(log.count(qm::LogLevel::Error), 1);
}

TEST_F(ColliderTest, MaskSetInCodeBeforeAwakeIsKept) {
    const qm::LayerMask ground = qm::LayerMask::only(0);
    // The lambda runs inside the creation batch, before awake; the default mask must not replace a
    // value set there.
    auto& c = addCharacter(*world, {0.0f, 5.0f, 0.0f}, [&](ControlledCapsuleCollider& cc) { cc.SetLayerMask(ground); });
    step(*world);
    EXPECT_EQ(c.GetLayerMask(), ground);
}

// --- moving ---

TEST_F(ColliderTest, MovesFreelyThroughOpenSpace) {
    auto& c = addCharacter(*world, {0.0f, 5.0f, 0.0f});
    c.UpdateWithVelocity({3.0f, 0.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.06f, 5.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(c.transform().position(), Vec3(0.06f, 5.0f, 0.0f), kTol);
    EXPECT_TRUE(c.GetCollisionInfo().empty());
    EXPECT_EQ(c.GetVelocity(), Vec2(3.0f, 0.0f));
}

TEST_F(ColliderTest, FallingOntoAFloorStopsOnItAndGrounds) {
    addFloor(*world);
    auto& c = addCharacter(*world, {0.0f, 1.05f, 0.0f});
    c.SetVelocity({0.0f, -7.0f});
    // The move asks for 0.2 downward with only 0.05 of room, so the body stops at y = 1.0. The -7
    // set beforehand is what GetPreviousVelocity reports afterwards.
    c.UpdateWithVelocity({0.0f, -10.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.0f, 1.0f, 0.0f), kTol);
    ASSERT_EQ(c.GetCollisionInfo().size(), 1u);
    const CapsuleCollisionOccurrance& hit = c.GetCollisionInfo()[0];
    EXPECT_EQ(hit.m_Normal, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(hit.m_Transform.get(), &world->find("Floor")->transform());
    // Incoming and outgoing values are displacements per step, here the whole -0.2 and not just
    // the 0.05 travelled. The pure loss is in units per second: -0.2 / 0.02 = -10.
    EXPECT_VEC_NEAR(hit.m_IncomingVelocity, Vec3(0.0f, -0.2f, 0.0f), kTol);
    EXPECT_VEC_NEAR(hit.m_OutgoingVelocity, Vec3::zero(), kTol);
    EXPECT_VEC_NEAR(hit.m_VelocityLossPure, Vec2(0.0f, -10.0f), kTol);
    EXPECT_VEC_NEAR(c.GetVelocity(), Vec2(0.0f, 0.0f), kTol);
    EXPECT_EQ(c.GetPreviousVelocity(), Vec2(0.0f, -7.0f));
    EXPECT_TRUE(c.IsGrounded());
}

TEST_F(ColliderTest, DiagonalLandingSlidesTheRestAlongTheFloor) {
    addFloor(*world);
    auto& c = addCharacter(*world, {0.0f, 1.04f, 0.0f});
    // The step is (0.08, -0.08). The floor is met after (0.04, -0.04); the remaining rest loses
    // its downward part and slides another 0.04, which gives x = 0.08.
    c.UpdateWithVelocity({4.0f, -4.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.08f, 1.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(c.GetVelocity(), Vec2(4.0f, 0.0f), kTol);
    EXPECT_EQ(c.GetCollisionInfo().size(), 1u);
}

TEST_F(ColliderTest, IgnoresHitsFarBehindTheStartAndHitsFacingAlongTheMove) {
    // A thin plate inside the capsule (0.25 into the back-off) and a wall behind it.
    addBox(*world, {0.025f, 5.0f, 0.0f}, {0.05f, 4.0f, 1.0f}, 0.0f, "Plate");
    addBox(*world, {-0.76f, 5.0f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.0f, "Behind");
    auto& c = addCharacter(*world, {0.0f, 5.0f, 0.0f});
    // With the default margin of 0.5 the cast starts at x = -0.5, its front at -0.25, and meets
    // the plate's face at x = 0 after 0.25, well before the real start. The wall's face at -0.26
    // points along the move, so it cannot block it either.
    c.UpdateWithVelocity({3.0f, 0.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.06f, 5.0f, 0.0f), kTol);
    EXPECT_TRUE(c.GetCollisionInfo().empty());
}

TEST_F(ColliderTest, WithCollisionsOffTheFullMoveIsAppliedInsideAWall) {
    addBox(*world, {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 1.0f}, 0.0f, "Wall");
    auto& c = addCharacter(*world, {0.0f, 0.0f, 0.0f});
    // Collisions start active, so one toggle turns them off.
    c.ToggleCollisionsActive();
    c.UpdateWithVelocity({3.0f, -1.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.06f, -0.02f, 0.0f), 1e-6f);
    EXPECT_EQ(c.GetVelocity(), Vec2(3.0f, -1.0f));
    EXPECT_TRUE(c.GetCollisionInfo().empty());
}

TEST_F(ColliderTest, AnObjectMovedFromOutsideMovesOnFromItsNewPlace) {
    auto& c = addCharacter(*world, {0.0f, 5.0f, 0.0f});
    // This writes the object's transform without telling the collider, so the next move has to
    // pick up the new place before it casts.
    c.transform().setPosition({2.0f, 6.0f, 0.0f});
    c.UpdateWithVelocity({3.0f, 0.0f});
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(2.06f, 6.0f, 0.0f), kTol);
}

TEST_F(ColliderTest, WedgedInANarrowNotchAMoveStopsAfterFifteenCasts) {
    // Two steep faces 10° off vertical meeting below the character.
    addSlab(*world, {-0.3f, 0.0f, 0.0f}, -80.0f, {6.0f, 1.0f, 1.0f}, "LeftFace");
    addSlab(*world, {0.3f, 0.0f, 0.0f}, 80.0f, {6.0f, 1.0f, 1.0f}, "RightFace");
    auto& c = addCharacter(*world, {0.0f, 2.5f, 0.0f});
    // These moves of at most 0.2 settle the capsule into the notch, with its lower center near y =
    // -0.26, so that the large move starts in contact with the faces.
    for (int i = 0; i < 50; ++i) c.UpdateWithVelocity({0.0f, -10.0f});

    const auto before = c.GetQueryCount();
    c.UpdateWithVelocity({0.0f, -5000.0f});
    const auto moveAndRefresh = c.GetQueryCount() - before;
    const auto refreshBefore = c.GetQueryCount();
    // A refresh alone, at the same pose, shows how many queries belong to the context; subtracting
    // it leaves the casts of the move itself.
    c.UpdateContextInfo();
    const auto refresh = c.GetQueryCount() - refreshBefore;
    EXPECT_EQ(c.GetCollisionInfo().size(), 15u);
    EXPECT_EQ(moveAndRefresh - refresh, 15u);
    // Motion is still left after the last cast, which proves that the limit ended the move and not
    // a lack of remaining distance.
    EXPECT_GT(c.GetCollisionInfo().back().m_OutgoingVelocity.length(), 0.01f);  // dropped
}

// --- turning ---

TEST_F(ColliderTest, AligningToANormalWithoutRoomChangesNothing) {
    addFloor(*world);
    addBox(*world, {1.0f, 0.6f, 0.0f}, {0.4f, 0.4f, 1.0f}, 0.0f, "Block");
    auto& c = addCharacter(*world, {0.0f, 1.0f, 0.0f});
    c.UpdateContextInfo();
    const auto queries = c.GetQueryCount();
    // Lying to the right about the lower center, the capsule would fill y from 0 to 0.5 out to x =
    // 1.75, and the block begins at x = 0.8 with its underside at 0.4.
    EXPECT_FALSE(c.CanAlignWithNormal(Vec3::right(), RotateMethod::FromBottom));
    c.RotateToAlignWithNormal(Vec3::right(), RotateMethod::FromBottom);
    // RotateToAlignWithNormal repeats the fit test itself, so callers need not ask
    // CanAlignWithNormal first.
    EXPECT_EQ(c.GetQueryCount(), queries + 2);  // the two fit tests, no refresh
    EXPECT_EQ(c.GetUpDirection(), Vec3::up());
    EXPECT_VEC_NEAR(c.GetCapsuleTransform().GetPosition(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);

    // Leaning up and to the left takes the capsule away from the block. Turning from the bottom
    // keeps the lower center at (0, 0.25) while the upper one swings round it.
    const Vec3 tilted = Vec3(-1.0f, 1.0f, 0.0f).normalized();
    ASSERT_TRUE(c.CanAlignWithNormal(tilted, RotateMethod::FromBottom));
    c.RotateToAlignWithNormal(tilted, RotateMethod::FromBottom);
    EXPECT_VEC_NEAR(c.GetUpDirection(), tilted, 1e-6f);
    EXPECT_VEC_NEAR(c.GetDownCenter(), Vec3(0.0f, 0.25f, 0.0f), kTol);
    EXPECT_VEC_NEAR(c.transform().up(), tilted, kTol);
}

TEST_F(ColliderTest, RotationAndPositionSettersActOnThePose) {
    auto& c = addCharacter(*world, {0.0f, 5.0f, 0.0f});
    c.SetRotation(qm::Quat::euler(0.0f, 0.0f, 90.0f));
    EXPECT_VEC_NEAR(c.GetUpDirection(), Vec3(-1.0f, 0.0f, 0.0f), kTol);
    c.SetPosition({3.0f, 4.0f, 0.0f});
    EXPECT_VEC_NEAR(c.transform().position(), Vec3(3.0f, 4.0f, 0.0f), 1e-6f);

    // Moving the copy leaves the character where it is; only ApplyCapsuleTransform carries the
    // changed pose over to the object. This allows a pose to be tried out first.
    CapsuleTransform copy = c.GetCapsuleTransformCopy();
    copy.Move({1.0f, 0.0f, 0.0f});
    EXPECT_VEC_NEAR(c.transform().position(), Vec3(3.0f, 4.0f, 0.0f), 1e-6f);
    c.ApplyCapsuleTransform(copy);
    EXPECT_VEC_NEAR(c.transform().position(), Vec3(4.0f, 4.0f, 0.0f), 1e-6f);
}

}  // namespace
