/*
 * Checks the capsule's pose: how resizing and turning keep a chosen end in place, which room tests
 * allow a change, and when the scene object follows. The fixture works on the character's live
 * pose, whose changes can write through to the object, while a copy keeps its changes to itself
 * until the live pose takes over its values. Room tests query the boxes each test adds to the
 * world. The last test is separate and covers the direction along a surface.
 */
#include "game/collision/capsule_transform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "collision_test_scene.h"
#include "game/collision/c_state.h"

using namespace collision_test;
using qm::Quat;
using qm::Vec2;
using qm::Vec3;

namespace {

const float kHalf = std::sqrt(0.5f);
const Vec3 kTilted = Vec3(1.0f, 1.0f, 0.0f).normalized();

// A character at the origin with the default radius 0.25 and length 1.5.
struct CapsuleTransformTest : ::testing::Test {
    std::unique_ptr<qm::World> world = makeWorld();
    ControlledCapsuleCollider& collider = addCharacter(*world, {0.0f, 0.0f, 0.0f});
    // A reference to the live pose, not a copy, so the tests can watch its changes arrive in
    // object.
    CapsuleTransform& pose = collider.GetCapsuleTransform();
    qm::Transform& object = collider.transform();
};

TEST_F(CapsuleTransformTest, FreshCapsuleHasItsCentersHalfTheLengthFromTheCenter) {
    EXPECT_VEC_NEAR(pose.GetUpCenter(), Vec3(0.0f, 0.75f, 0.0f), kTol);
    EXPECT_VEC_NEAR(pose.GetDownCenter(), Vec3(0.0f, -0.75f, 0.0f), kTol);
    EXPECT_VEC_NEAR(pose.GetRightDirection(), Vec3(1.0f, 0.0f, 0.0f), kTol);
}

TEST_F(CapsuleTransformTest, ShrinkingFromBottomRemembersTheStandingTopWhereThereIsRoom) {
    pose.SetLength(1.0f, CapsuleResizeMethod::FromBottom, CapsuleResizeMethod::None);
    EXPECT_VEC_NEAR(pose.GetDownCenter(), Vec3(0.0f, -0.75f, 0.0f), kTol);
    // The bottom stays at -0.75 and half the new length is 0.5, so the center drops to -0.25.
    EXPECT_VEC_NEAR(pose.GetPosition(), Vec3(0.0f, -0.25f, 0.0f), kTol);
    EXPECT_EQ(pose.GetLastResizeMethod(), CapsuleResizeMethod::FromBottom);
    EXPECT_VEC_NEAR(object.position(), Vec3(0.0f, -0.25f, 0.0f), kTol);

    EXPECT_VEC_NEAR(pose.GetUpCenter(true), Vec3(0.0f, 0.75f, 0.0f), kTol);
    // The standing top at 0.75 would reach up to 1.0, into the ceiling, so the current top at 0.25
    // is returned instead. Before the ceiling is there, the same call gives 0.75.
    addBoxBelow(*world, {0.0f, 1.5f, 0.0f}, {1.0f, 0.8f, 1.0f}, "Ceiling");  // bottom at 0.7
    EXPECT_VEC_NEAR(pose.GetUpCenter(true), Vec3(0.0f, 0.25f, 0.0f), kTol);
}

TEST_F(CapsuleTransformTest, RestoreMethodIsRecordedAndFromCenterNeedsNoRoomTest) {
    pose.SetLength(1.0f, CapsuleResizeMethod::FromTop, CapsuleResizeMethod::FromCenter);
    EXPECT_VEC_NEAR(pose.GetUpCenter(), Vec3(0.0f, 0.75f, 0.0f), kTol);
    // The restore method, when given, is recorded in place of the one used to shrink; with None,
    // the shrinking method itself is recorded.
    EXPECT_EQ(pose.GetLastResizeMethod(), CapsuleResizeMethod::FromCenter);
    const auto queries = collider.GetQueryCount();
    // Shrinking from the top put the center at 0.75 - 0.5 = 0.25, so the full-length bottom is
    // 0.25 - 0.75 = -0.5. The unchanged query count shows that the level was not asked.
    EXPECT_VEC_NEAR(pose.GetDownCenter(true), pose.GetPosition() - Vec3(0.0f, 0.75f, 0.0f), kTol);
    EXPECT_EQ(collider.GetQueryCount(), queries);
}

TEST_F(CapsuleTransformTest, ResizeWithoutAnchorIsAllowedEvenInsideAWall) {
    addBox(*world, {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 1.0f}, 0.0f, "Wall");
    const auto queries = collider.GetQueryCount();
    EXPECT_TRUE(pose.CanBeResized(3.0f, CapsuleResizeMethod::None));
    EXPECT_EQ(collider.GetQueryCount(), queries);
    EXPECT_FALSE(pose.CanBeResized(3.0f, CapsuleResizeMethod::FromBottom));
    EXPECT_FALSE(pose.CanExistHere());
}

TEST_F(CapsuleTransformTest, RotatingKeepsThePivotEnd) {
    const Vec3 tilted = Vec3(1.0f, 1.0f, 0.0f).normalized();
    const Vec3 down = pose.GetDownCenter();
    pose.Rotate(tilted, RotateMethod::FromBottom);
    EXPECT_VEC_NEAR(pose.GetDownCenter(), down, kTol);
    EXPECT_VEC_NEAR(pose.GetUpDirection(), tilted, kTol);

    // Read again after the first turn, which moved the top to about (1.06, 0.31). Turning upright
    // about that point does not bring the capsule back to the origin.
    const Vec3 up = pose.GetUpCenter();
    pose.Rotate(Vec3::up(), RotateMethod::FromTop);
    EXPECT_VEC_NEAR(pose.GetUpCenter(), up, kTol);
    EXPECT_VEC_NEAR(object.up(), Vec3::up(), kTol);
}

// Which operations write the live pose through to the scene object.
TEST_F(CapsuleTransformTest, WritesThroughPositionAndRotationAsEachOperationDefines) {
    struct Case {
        const char* name;
        void (*change)(CapsuleTransform&);
        bool position;
        bool rotation;
    };
    using Method = CapsuleResizeMethod;
    // The flags tell whether the object must agree with the pose afterwards. Resizing from the top
    // shifts the center and so writes the position, while a turn about the center changes the pose
    // alone.
    const Case cases[] = {
        {"SetPosition", [](CapsuleTransform& p) { p.SetPosition({1.0f, 2.0f, 0.0f}); }, true, false},
        {"Move", [](CapsuleTransform& p) { p.Move({1.0f, 0.0f, 0.0f}); }, true, false},
        {"SetLength", [](CapsuleTransform& p) { p.SetLength(1.0f, Method::FromTop, Method::None); }, true, false},
        {"SetUpDirection", [](CapsuleTransform& p) { p.SetUpDirection(kTilted); }, false, true},
        {"SetUpCenter", [](CapsuleTransform& p) { p.SetUpCenter({0.0f, 3.0f, 0.0f}); }, true, true},
        {"RotateFromBottom", [](CapsuleTransform& p) { p.Rotate(kTilted, RotateMethod::FromBottom); }, true, true},
        {"RotateFromCenter", [](CapsuleTransform& p) { p.Rotate(kTilted, RotateMethod::FromCenter); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start each case from a pose whose scene object disagrees with it in both ways.
        pose.SetUpDirection(Vec3::up());
        pose.SetPosition({0.0f, 0.0f, 0.0f});
        // The SetLength case leaves the capsule at 1.0, so the length is put back for the cases
        // after it.
        pose.SetLength(1.5f, CapsuleResizeMethod::FromCenter, CapsuleResizeMethod::None);
        // Must come after the resets, which write through themselves and would make the object
        // agree again. No case moves the pose to (9, 9) or turns it by 90°, so agreement can come
        // from a write alone.
        object.setPositionAndRotation({9.0f, 9.0f, 0.0f}, Quat::euler(0.0f, 0.0f, 90.0f));
        c.change(pose);
        EXPECT_EQ(object.position() == pose.GetPosition(), c.position);
        EXPECT_EQ(Quat::angle(object.rotation(), pose.GetRotation()) < 0.01f, c.rotation);
    }
}

TEST_F(CapsuleTransformTest, CopyNeverTouchesTheSceneObjectUntilApplied) {
    CapsuleTransform copy = pose.CreateCopy();
    EXPECT_TRUE(copy.IsCopy());
    copy.Move({2.0f, 0.0f, 0.0f});
    copy.Rotate(Vec3(1.0f, 1.0f, 0.0f).normalized(), RotateMethod::FromBottom);
    copy.SetLength(1.0f, CapsuleResizeMethod::FromBottom, CapsuleResizeMethod::None);
    EXPECT_VEC_NEAR(object.position(), Vec3::zero(), kTol);
    EXPECT_VEC_NEAR(object.up(), Vec3::up(), kTol);

    pose.OverrideValues(copy);
    EXPECT_VEC_NEAR(object.position(), copy.GetPosition(), kTol);
    EXPECT_VEC_NEAR(object.up(), copy.GetUpDirection(), kTol);
    // Taking over a copy's values does not take over its being a copy, so the live pose goes on
    // writing through.
    EXPECT_FALSE(pose.IsCopy());
}

// The wall's face is at 0.74 - 0.5 = 0.24, while the capsule's side is at 0.25.
TEST_F(CapsuleTransformTest, MoveTestSeesWhatTheCapsuleTouchesAheadButNotWhatItSlidesAlong) {
    // A wall whose face dents the capsule's right side by 0.01: the back-off lets the test
    // see it when moving into it; moving along it (or away) it does not block.
    addBox(*world, {0.74f, 0.0f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.0f, "Wall");
    EXPECT_FALSE(pose.CanMove({0.1f, 0.0f, 0.0f}, false));
    EXPECT_TRUE(pose.CanMove({0.0f, 0.1f, 0.0f}, false));
    EXPECT_TRUE(pose.CanMove({0.0f, 0.1f, 0.0f}, true));
    EXPECT_TRUE(pose.CanMove({-0.03f, 0.0f, 0.0f}, false));
}

TEST_F(CapsuleTransformTest, TurnAboutTheCenterOnlyTestsTheCenter) {
    // In the way of the capsule laid down to the right from its bottom, clear of its center.
    addBox(*world, {0.75f, -0.75f, 0.0f}, {0.3f, 0.3f, 1.0f}, 0.0f, "Low");
    EXPECT_TRUE(pose.CanRotate(Vec3::right(), RotateMethod::FromCenter));
    // Laid to the right, the capsule's axis runs from (0, -0.75) to (1.5, -0.75), straight through
    // the box; laid to the left it runs away from it.
    EXPECT_FALSE(pose.CanRotate(Vec3::right(), RotateMethod::FromBottom));
    EXPECT_TRUE(pose.CanRotate(Vec3::left(), RotateMethod::FromBottom));
}

TEST_F(CapsuleTransformTest, SquishTestOnlyCountsTheThinCore) {
    addBox(*world, {0.5f, 0.0f, 0.0f}, {0.6f, 1.0f, 1.0f}, 0.0f, "Dent");  // face 0.2 from the axis
    // The argument is the radius of the core: the face at 0.2 is outside 0.05 but inside 0.21,
    // although it dents the full radius of 0.25.
    EXPECT_FALSE(pose.IsBeingSquished(0.05f));
    EXPECT_TRUE(pose.IsBeingSquished(0.21f));
}

// --- the direction along a surface ---

TEST(CStateTest, DirectionAlongNormalPointsTheWayOfTheInitialDirection) {
    struct Case {
        Vec2 initial;
        Vec2 normal;
        Vec2 expected;
    };
    // The unflipped direction for a normal (x, y) is (y, -x). For (0, 1) that is (1, 0), which is
    // reversed when it points against the initial direction, as in the first case.
    const Case cases[] = {
        {{-1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}},
        {{1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}},  // perpendicular: unflipped
        {{1.0f, 0.0f}, {-kHalf, kHalf}, {kHalf, kHalf}},  // up a 45° slope
        {{0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}},  // up a wall
        {{3.0f, -2.0f}, {0.0f, 2.0f}, {1.0f, 0.0f}},  // normalized
    };
    for (const Case& c : cases) {
        EXPECT_VEC_NEAR(CState::GetDirectionAlongNormal(c.initial, c.normal), c.expected, 1e-6f);
        // The normal's depth of 5 must not count: if it did, normalizing would shorten the part in
        // the plane and the two versions would differ.
        const Vec3 in3(c.initial), normal3(c.normal.x, c.normal.y, 5.0f);
        EXPECT_VEC_NEAR(CState::GetDirectionAlongNormal(in3, normal3), Vec3(c.expected), 1e-6f);
    }
}

}  // namespace
