#include "game/collision/capsule_volume_integrity.h"

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "engine/log/log_capture.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/collision/execution_order.h"

using namespace collision_test;
using qm::LogLevel;
using qm::Vec3;

namespace {

// Level geometry that moves itself by a fixed amount in the next physics steps.
class Shove final : public qm::Component {
    QM_COMPONENT(Shove)

public:
    Vec3 delta;
    int steps = 0;

    int executionOrder() const override { return CollisionExecutionOrder::kLevelGeometry; }
    void physicsStep() override {
        if (steps <= 0) return;
        --steps;
        transform().setPosition(transform().position() + delta);
    }
};

// A character at (0, 1) with its kinematic body, engine capsule and volume guard.
struct GuardRig {
    std::unique_ptr<qm::World> world = makeWorld();
    ControlledCapsuleCollider* collider = nullptr;
    CapsuleVolumeIntegrity* guard = nullptr;

    explicit GuardRig(bool withBody = true) {
        collider = &addCharacter(*world, {0.0f, 1.0f, 0.0f}, [&](ControlledCapsuleCollider& c) {
            qm::GameObject& go = c.gameObject();
            if (withBody) go.addComponent<qm::Rigidbody>();
            go.addComponent<qm::CapsuleCollider>();
            guard = &go.addComponent<CapsuleVolumeIntegrity>();
        });
    }
    Vec3 position() const { return collider->GetCapsuleTransform().GetPosition(); }
    Shove& shove(qm::GameObject& object, Vec3 delta) {
        Shove& s = object.addComponent<Shove>();
        s.delta = delta;
        s.steps = 1;
        return s;
    }
};

TEST(VolumeIntegrityTest, SetUpTakesTheNeighboursAndTheCharactersRadius) {
    GuardRig rig;
    step(*rig.world);
    EXPECT_EQ(rig.guard->m_ControlledCollider.get(), rig.collider);
    ASSERT_NE(rig.guard->m_CapsuleCollider.get(), nullptr);
    EXPECT_FLOAT_EQ(rig.guard->m_CapsuleCollider->radius(), 0.25f);
    EXPECT_FLOAT_EQ(rig.guard->m_CapsuleCollider->height(), 2.0f);
    EXPECT_TRUE(rig.guard->enabled());
}

TEST(VolumeIntegrityTest, MissingBodyIsReportedOnceAndDisablesTheGuard) {
    qm::LogCapture log;
    GuardRig rig(false);
    step(*rig.world, 3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing references on CapsuleVolumeIntegrity"));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_FALSE(rig.guard->enabled());
}

TEST(VolumeIntegrityTest, PlatformRisingIntoTheCharacterPushesItOut) {
    // Within the check distance, and deeper than it (the ray then starts behind the body).
    for (float rise : {0.01f, 0.03f}) {
        GuardRig rig;
        qm::GameObject& platform = addFloor(*rig.world);
        step(*rig.world);
        rig.shove(platform, {0.0f, rise, 0.0f});
        step(*rig.world);
        EXPECT_NEAR(rig.position().y, 1.0f + rise, kTol) << "rise " << rise;
        EXPECT_TRUE(rig.collider->IsGrounded()) << "rise " << rise;
    }
}

// Whatever pushes the body, it stays in the game plane: a body pressing in along depth
// pushes it along the plane only, and a pose change with depth keeps only its plane part.
TEST(VolumeIntegrityTest, TheBodyNeverLeavesTheGamePlane) {
    GuardRig rig;
    addFloor(*rig.world);
    qm::GameObject& behind = addBox(*rig.world, {0.0f, 1.0f, 0.9f}, {3.0f, 3.0f, 1.0f}, 0.0f, "Behind");
    step(*rig.world);
    rig.shove(behind, {0.0f, 0.0f, -0.3f}).steps = 3;
    for (int i = 0; i < 6; ++i) {
        step(*rig.world);
        EXPECT_EQ(rig.position().z, 0.0f) << "step " << i;
        EXPECT_EQ(rig.collider->transform().position().z, 0.0f) << "step " << i;
    }
    CapsuleTransform& pose = rig.collider->GetCapsuleTransform();
    const Vec3 before = pose.GetPosition();
    pose.Move({0.5f, 0.0f, 0.75f});
    EXPECT_EQ(pose.GetPosition(), before + Vec3(0.5f, 0.0f, 0.0f));
    pose.SetUpDirection(Vec3(0.0f, 1.0f, 1.0f).normalized());
    EXPECT_EQ(pose.GetUpDirection(), Vec3::up());
    pose.SetPosition({1.0f, 2.0f, -4.0f});
    EXPECT_EQ(rig.collider->transform().position(), Vec3(1.0f, 2.0f, 0.0f));
}

TEST(VolumeIntegrityTest, WallsClosingInFromBothSidesSqueezeSideways) {
    qm::LogCapture log;
    GuardRig rig;
    qm::GameObject& left = addBox(*rig.world, {-0.76f, 1.0f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.0f, "Left");
    qm::GameObject& right = addBox(*rig.world, {0.76f, 1.0f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.0f, "Right");
    step(*rig.world);
    rig.shove(left, {0.02f, 0.0f, 0.0f});
    rig.shove(right, {-0.02f, 0.0f, 0.0f});
    step(*rig.world);
    EXPECT_TRUE(log.contains(LogLevel::Info, "bianX"));
    EXPECT_TRUE(rig.guard->isBian());
    EXPECT_TRUE(rig.guard->isHengBian());
    EXPECT_TRUE(rig.collider->getHengbian());
}

TEST(VolumeIntegrityTest, CeilingPressingDownSqueezesVertically) {
    qm::LogCapture log;
    GuardRig rig;
    addFloor(*rig.world);
    qm::GameObject& ceiling = addBox(*rig.world, {0.0f, 2.51f, 0.0f}, {4.0f, 1.0f, 1.0f}, 0.0f, "Ceiling");
    step(*rig.world);
    rig.shove(ceiling, {0.0f, -0.02f, 0.0f});
    step(*rig.world);
    EXPECT_TRUE(log.contains(LogLevel::Info, "bianY"));
    EXPECT_TRUE(rig.guard->isBian());
    EXPECT_FALSE(rig.guard->isHengBian());
    EXPECT_FALSE(rig.collider->getHengbian());
}

// The sandbox's moving block coming down onto the floor over a character (which no squish
// respawner watched there) pushed it step by step through the floor, and it fell for ever.
TEST(VolumeIntegrityTest, ABlockCrushingTheCharacterOntoTheFloorNeverPushesItThrough) {
    GuardRig rig;
    addFloor(*rig.world);
    qm::GameObject& block = addBox(*rig.world, {0.0f, 2.6f, 0.0f}, {3.0f, 1.0f, 1.0f}, 0.0f, "Block");
    step(*rig.world);
    rig.shove(block, {0.0f, -0.02f, 0.0f}).steps = 100;  // down to the floor and into it
    for (int i = 0; i < 110; ++i) {
        step(*rig.world);
        ASSERT_GE(rig.position().y, 1.0f - 0.05f) << "step " << i << " at x " << rig.position().x;
    }
}

TEST(VolumeIntegrityTest, DiagonalPressIntoACornerIsLoggedWithoutFlags) {
    qm::LogCapture log;
    GuardRig rig;
    // A 45° face pressing into the lower hemisphere from below right, and something up left.
    const Vec3 inward = Vec3(1.0f, -1.0f, 0.0f).normalized();
    addSlab(*rig.world, Vec3(0.0f, 0.25f, 0.0f) + inward * 0.245f, 45.0f, {1.0f, 0.5f, 1.0f}, "Wedge");
    addBox(*rig.world, {-0.5f, 1.5f, 0.0f}, {0.2f, 0.2f, 1.0f}, 0.0f, "Corner");
    step(*rig.world, 2);
    EXPECT_TRUE(log.contains(LogLevel::Info, "bianXY"));
    EXPECT_FALSE(rig.guard->isBian());
    EXPECT_FALSE(rig.guard->isHengBian());
}

TEST(VolumeIntegrityTest, OnlyAnObjectReachingTheThinCoreSquishes) {
    GuardRig rig;
    qm::GameObject& dent = addBox(*rig.world, {0.7f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Dent");  // 0.05 in
    step(*rig.world);
    EXPECT_FALSE(rig.guard->IsBeingSquished());
    // The guard pushed the character 0.05 out of the dent; now reach within 0.05 of its axis.
    EXPECT_NEAR(rig.position().x, -0.05f, kTol);
    dent.transform().setPosition({0.48f, 1.0f, 0.0f});
    step(*rig.world);
    EXPECT_TRUE(rig.guard->IsBeingSquished());
}

TEST(VolumeIntegrityTest, SwitchedOffTheGuardNeitherPushesNorFlags) {
    qm::LogCapture log;
    GuardRig rig;
    addBox(*rig.world, {0.0f, 2.28f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Press");  // reaches the core from above
    qm::GameObject& left = addBox(*rig.world, {-0.76f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Left");
    qm::GameObject& right = addBox(*rig.world, {0.76f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Right");
    step(*rig.world);
    ASSERT_TRUE(rig.guard->IsBeingSquished());
    ASSERT_FALSE(rig.guard->isHengBian());
    rig.guard->SetCollisionActive(false);
    EXPECT_FALSE(rig.guard->IsBeingSquished());
    const Vec3 before = rig.position();
    rig.shove(left, {0.02f, 0.0f, 0.0f});
    rig.shove(right, {-0.02f, 0.0f, 0.0f});
    log.clear();
    step(*rig.world);
    EXPECT_FALSE(rig.guard->IsBeingSquished());
    EXPECT_FALSE(rig.guard->isBian());
    EXPECT_FALSE(rig.guard->isHengBian());
    EXPECT_FALSE(log.contains(LogLevel::Info, "bianX"));
    EXPECT_VEC_NEAR(rig.position(), before, 1e-6f);
}

}  // namespace
