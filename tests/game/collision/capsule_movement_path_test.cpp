/*
 * Checks that a planned capsule movement, held as a list of nodes, plays back on a pose, can be
 * tested against the level in advance and can be moved and turned as a whole. The tests usually
 * make the first node from the pose, then append duplicates of the last node and change what
 * should differ. Playback blends from the previous node into the current one, so the current node
 * has to be advanced before time shows an effect.
 */
#include "game/collision/capsule_movement_path.h"

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "engine/log/log_capture.h"
#include "game/collision/capsule_transform.h"

using namespace collision_test;
using qm::Vec3;

namespace {

// A character at (0, 1) planning on a copy of its pose.
struct PathTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();
    ControlledCapsuleCollider& collider = addCharacter(*world, {0.0f, 1.0f, 0.0f});
    CapsuleTransform pose = collider.GetCapsuleTransformCopy();
    CapsuleMovementPath path;
};

TEST_F(PathTest, InterpolatesBetweenThePreviousAndTheCurrentNode) {
    path.CreateFirstNode(pose);
    CapsuleMovementPathNode& second = path.DuplicateAndAddLastNode();
    second.m_Duration = 0.5f;
    second.m_Position = {2.0f, 1.0f, 0.0f};
    second.m_UpDirection = Vec3::right();
    second.m_Length = 1.0f;
    EXPECT_FLOAT_EQ(path.GetTotalTime(), 0.5f);

    ASSERT_TRUE(path.CanApplyMotion(pose, 0.0f));
    path.ApplyMotion(pose, 0.0f);  // the first node: the pose itself
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);

    path.IncrementCurrentNode();
    path.ApplyMotion(pose, 0.25f);
    // Halfway through the 0.5 long node: x lies midway between 0 and 2, and the length is (1.5 +
    // 1.0) / 2 = 1.25.
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(1.0f, 1.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(pose.GetUpDirection(), Vec3(1.0f, 1.0f, 0.0f).normalized(), kTol);
    EXPECT_NEAR(pose.GetLength(), 1.25f, kTol);

    path.ApplyMotion(pose, 3.0f);  // clamped to the node itself
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(2.0f, 1.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(pose.GetUpDirection(), Vec3::right(), kTol);
    EXPECT_NEAR(pose.GetLength(), 1.0f, kTol);
}

TEST_F(PathTest, PastTheLastNodeThePathIsDoneButTheFinalNodeStillApplies) {
    path.CreateFirstNode(pose);
    path.DuplicateAndAddLastNode().m_Position = {3.0f, 1.0f, 0.0f};
    path.IncrementCurrentNode();
    // With two nodes, the second increment steps past the end, where ApplyMotion leaves the pose
    // alone.
    path.IncrementCurrentNode();
    EXPECT_TRUE(path.IsDone());
    EXPECT_FALSE(path.CanApplyMotion(pose, 0.0f));
    path.ApplyMotion(pose, 0.0f);
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);
    path.ApplyFinalNode(pose);
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(3.0f, 1.0f, 0.0f), 1e-6f);
}

TEST_F(PathTest, WholePathIsImpossibleWhenAnyNodeOnTheWayIsBlocked) {
    addBox(*world, {2.0f, 1.0f, 0.0f}, {0.6f, 3.0f, 1.0f}, 0.0f, "Wall");
    path.CreateFirstNode(pose);
    path.DuplicateAndAddLastNode().m_Position = {0.0f, 4.0f, 0.0f};  // up, clear
    // The wall's top is at 1 + 1.5 = 2.5 and the capsule's bottom at 4 - 0.75 - 0.25 = 3, so the
    // crossing has 0.5 to spare.
    path.DuplicateAndAddLastNode().m_Position = {4.0f, 4.0f, 0.0f};  // over the wall, clear
    EXPECT_TRUE(path.IsPossible(pose));
    path.DuplicateAndAddLastNode().m_Position = {4.0f, 1.0f, 0.0f};  // down behind it, clear
    EXPECT_TRUE(path.IsPossible(pose));

    path.Clear();
    path.CreateFirstNode(pose);
    path.DuplicateAndAddLastNode().m_Position = {4.0f, 1.0f, 0.0f};  // straight through the wall
    path.DuplicateAndAddLastNode().m_Position = {4.0f, 4.0f, 0.0f};
    // Both the stop at (4, 1) and the node after it are clear, so the way between the nodes must
    // be tested too. Testing leaves the pose and the scene object unmoved.
    EXPECT_FALSE(path.IsPossible(pose));
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);
    EXPECT_VEC_NEAR(collider.transform().position(), Vec3(0.0f, 1.0f, 0.0f), 1e-6f);
}

TEST_F(PathTest, DuplicatingOnAnEmptyPathReturnsADetachedNode) {
    qm::LogCapture log;
    CapsuleMovementPathNode& node = path.DuplicateAndAddLastNode();
    // The node handed back holds zeros and is not in the path, so filling it in plans nothing.
    EXPECT_EQ(node.m_Length, 0.0f);
    EXPECT_EQ(node.m_UpDirection, Vec3::zero());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Path is empty!"));
    EXPECT_TRUE(path.GetPathNodes().empty());
    EXPECT_TRUE(path.IsDone());
}

TEST_F(PathTest, TurningFromTheBottomPivotsAfterTheMove) {
    CapsuleMovementPathNode node;
    node.CopyFromTransform(pose);
    node.m_Position = {1.0f, 1.0f, 0.0f};
    node.m_UpDirection = Vec3::right();
    node.m_RotateMethod = RotateMethod::FromBottom;
    node.ApplyEntireMovement(pose);
    // Moved to (1, 1), then turned about the down center (1, 0.25).
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(1.75f, 0.25f, 0.0f), kTol);
    EXPECT_VEC_NEAR(pose.GetDownCenter(), Vec3(1.0f, 0.25f, 0.0f), kTol);
}

TEST_F(PathTest, MovingAndTurningThePathCarriesEveryNode) {
    path.CreateFirstNode(pose);
    path.DuplicateAndAddLastNode().m_Position = {1.0f, 1.0f, 0.0f};
    path.Move({0.0f, 2.0f, 0.0f});
    // The move puts the nodes at (0, 3) and (1, 3). The first is the pivot and stays; the second's
    // offset (1, 0) turns to (0, 1), which gives (0, 4).
    path.Rotate(qm::Quat::euler(0.0f, 0.0f, 90.0f), {0.0f, 3.0f, 0.0f});
    const auto& nodes = path.GetPathNodes();
    EXPECT_VEC_NEAR(nodes[0]->m_Position, Vec3(0.0f, 3.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(nodes[1]->m_Position, Vec3(0.0f, 4.0f, 0.0f), kTol);
    EXPECT_VEC_NEAR(nodes[1]->m_UpDirection, Vec3::left(), kTol);
}

}  // namespace
