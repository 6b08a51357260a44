/*
 * Checks casts against answers worked out by hand, mostly on one fixed block whose faces lie at
 * round numbers. The tests go from flat faces through edges, corners and round targets to starts
 * in contact, range limits and non-finite input. Face normals are compared bit by bit, since they
 * should come from the box's axes and not from the contact point; other values get a small
 * tolerance. Several tests store cast results in a table first and then loop over it, so the casts
 * have already run when the checks begin.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/geometry/capsule_cast.h"
#include "engine/physics/geometry/ray_cast.h"
#include "engine/physics/geometry/sphere_cast.h"
#include "support/expect_near.h"

namespace qm {
namespace {

// Bit-for-bit comparison: == would let -0 pass for 0.
void expectBitwise(Vec3 actual, Vec3 expected) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x)) << actual.x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y)) << actual.y;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z)) << actual.z;
}

using test::expectNear;

// A floor block: top face at y = 0.5, right face at x = 2, front face at z = 1.
const BoxShape kBlock{{0, 0, 0}, Quat::identity(), {2, 0.5f, 1}};
// Longer than the distances expected below, so the range decides nothing unless a test passes its
// own.
constexpr float kFar = 20.0f;

struct FaceCase {
    const char* name;
    std::optional<ShapeHit> hit;
    float distance;
    Vec3 normal;
};

TEST(ShapeCastTest, UnturnedFacesGiveExactAxes) {
    // Distances are the gap to the face less the radius. The ball gives 3 - 0.5 - 0.5 = 2, and the
    // upright capsule is measured from its lower end, 2 - 0.5 - 0.5 = 1. The slanted ray must drop
    // 2.5 while its unit direction drops 2/sqrt(5) per unit, so it travels 2.5 x sqrt(5) / 2,
    // about 2.8.
    const FaceCase cases[] = {
        {"ray straight down", rayCast({0.3f, 3, 0.2f}, Vec3::down(), kFar, kBlock), 2.5f, Vec3::up()},
        {"ray slanted down", rayCast({-1, 3, 0}, Vec3{1, -2, 0}.normalized(), kFar, kBlock),
         2.5f * std::sqrt(5.0f) / 2.0f, Vec3::up()},
        {"ray up into the bottom", rayCast({0, -3, 0}, Vec3::up(), kFar, kBlock), 2.5f, Vec3::down()},
        {"ray into the left face", rayCast({-5, 0, 0}, Vec3::right(), kFar, kBlock), 3.0f, Vec3::left()},
        {"sphere down", sphereCast({{0.5f, 3, 0}, 0.5f}, Vec3::down(), kFar, kBlock), 2.0f, Vec3::up()},
        {"upright capsule down", capsuleCast({{0, 2, 0}, {0, 3, 0}, 0.5f}, Vec3::down(), kFar, kBlock), 1.0f,
         Vec3::up()},
        {"lying capsule shorter than the top", capsuleCast({{-1, 2, 0}, {1, 2, 0}, 0.25f}, Vec3::down(), kFar, kBlock),
         1.25f, Vec3::up()},
        // Wider than the block: it meets the top along the block's edges, still the face.
        {"lying capsule wider than the top", capsuleCast({{-3, 2, 0}, {3, 2, 0}, 0.25f}, Vec3::down(), kFar, kBlock),
         1.25f, Vec3::up()},
        {"tilted capsule landing on its end", capsuleCast({{1.5f, 2, 0}, {3, 3, 0}, 0.25f}, Vec3::down(), kFar, kBlock),
         1.25f, Vec3::up()},
        {"capsule sideways into the right face",
         capsuleCast({{3, -0.2f, 0}, {3, 0.2f, 0}, 0.5f}, Vec3::left(), kFar, kBlock), 0.5f, Vec3::right()},
        // Taller than the face: touches the face's long edges with its side.
        {"tall capsule against a thin ledge", capsuleCast({{3, -2, 0}, {3, 2, 0}, 0.5f}, Vec3::left(), kFar, kBlock),
         0.5f, Vec3::right()},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test here, because the lines below read through the optional.
        ASSERT_TRUE(c.hit.has_value());
        EXPECT_NEAR(c.hit->distance, c.distance, 1e-5f);
        EXPECT_FALSE(c.hit->initialOverlap);
        // On a box that is not turned even the zeros must be plain, so a normal of (-0, 1, 0)
        // fails.
        expectBitwise(c.hit->normal, c.normal);
    }
}

TEST(ShapeCastTest, TurnedFaceNormalComesFromTheRotationNotFromThePoint) {
    BoxShape turned{{1, -1, 0}, Quat::angleAxis(30.0f, Vec3::forward()), {1.5f, 0.5f, 1}};
    // The top face's normal worked out independently from the rotation.
    Vec3 up = turned.rotation * Vec3::up();
    // Several hits spread over the same face, by different casts: one normal, bit for bit.
    std::optional<ShapeHit> hits[] = {
        rayCast(turned.center + up * 3.0f, -up, kFar, turned),
        rayCast(turned.center + up * 3.0f + turned.rotation * Vec3{1.2f, 0, 0.7f}, Vec3{0.1f, -1, 0}.normalized(),
                kFar, turned),
        sphereCast({turned.center + up * 4.0f + turned.rotation * Vec3{-0.9f, 0, 0}, 0.3f}, -up, kFar, turned),
        capsuleCast({turned.center + up * 3.0f - turned.rotation * Vec3{2.5f, 0, 0},
                     turned.center + up * 3.0f + turned.rotation * Vec3{2.5f, 0, 0}, 0.4f},
                    -up, kFar, turned),
    };
    for (const auto& hit : hits) {
        ASSERT_TRUE(hit.has_value());
        // Closeness to the expected axis allows for rounding in the rotation, but the hits must
        // agree with each other exactly. The loop starts with hits[0], so it is known to hold a
        // value before the others are compared with it.
        expectNear(hit->normal, up, 1e-6f);
        expectBitwise(hit->normal, hits[0]->normal);
    }
}

TEST(ShapeCastTest, EdgeAndCornerContactsGiveSlantedNormals) {
    // Ball over the block's right top edge, 0.3 out: rests where 0.3^2 + dy^2 = 0.5^2.
    auto edge = sphereCast({{2.3f, 3, 0}, 0.5f}, Vec3::down(), kFar, kBlock);
    ASSERT_TRUE(edge.has_value());
    // The centre stops 0.4 above the edge, at y = 0.9, after falling 3 - 0.9 = 2.1.
    EXPECT_NEAR(edge->distance, 3.0f - 0.5f - 0.4f, 1e-5f);
    // From the edge to the centre is (0.3, 0.4), which divided by the radius 0.5 gives (0.6, 0.8).
    expectNear(edge->normal, {0.6f, 0.8f, 0});
    expectNear(edge->point, {2, 0.5f, 0});

    // Ball over the corner (2, 0.5, 1), 0.2 out in x and z.
    float dy = std::sqrt(0.25f - 0.08f);
    // The sideways offset squared is 0.04 + 0.04 = 0.08, so dy is sqrt(0.17), about 0.412, and the
    // fall about 2.088.
    auto corner = sphereCast({{2.2f, 3, 1.2f}, 0.5f}, Vec3::down(), kFar, kBlock);
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->distance, 2.5f - dy, 1e-5f);
    expectNear(corner->normal, Vec3{0.2f, dy, 0.2f} / 0.5f);
    expectNear(corner->point, {2, 0.5f, 1});

    // Capsule lying parallel to the block's front top edge, 0.3 in front of it: its side
    // meets the edge, and the normal leans toward the capsule's core.
    auto side = capsuleCast({{-5, 3, 1.3f}, {5, 3, 1.3f}, 0.5f}, Vec3::down(), kFar, kBlock);
    ASSERT_TRUE(side.has_value());
    EXPECT_NEAR(side->distance, 2.1f, 1e-5f);
    expectNear(side->normal, {0, 0.8f, 0.6f});
    // Only y and z are checked. The capsule's side touches along the whole edge, so any x on it
    // would be a correct contact.
    EXPECT_NEAR(side->point.y, 0.5f, 1e-6f);
    EXPECT_NEAR(side->point.z, 1.0f, 1e-6f);

    // Capsule crossing over the right top edge at an angle: side against edge interior.
    auto crossing = capsuleCast({{2.3f, 3, -2}, {2.3f, 3, 2}, 0.5f}, Vec3::down(), kFar,
                                BoxShape{{0, 0, 0}, Quat::identity(), {2, 0.5f, 3}});
    // The block reaches 3 each way in z and the capsule's core only 2, so no corner or capsule end
    // takes part. The offset is again 0.3, hence the same 2.1 and the same normal as for the ball.
    ASSERT_TRUE(crossing.has_value());
    EXPECT_NEAR(crossing->distance, 2.1f, 1e-5f);
    expectNear(crossing->normal, {0.6f, 0.8f, 0});
}

TEST(ShapeCastTest, RoundTargetsGiveCentreToCentreNormals) {
    SphereShape ball{{0, 0, 0}, 1};
    CapsuleShape post{{0, -2, 0}, {0, 2, 0}, 0.5f};
    auto onBall = sphereCast({{0.6f, 5, 0}, 1}, Vec3::down(), kFar, ball);
    ASSERT_TRUE(onBall.has_value());
    // At contact the centres are 1 + 1 = 2 apart with 0.6 of that sideways, so the height is
    // sqrt(4 - 0.36), about 1.908, and the fall about 3.092.
    float y = std::sqrt(4.0f - 0.36f);
    EXPECT_NEAR(onBall->distance, 5 - y, 1e-5f);
    expectNear(onBall->normal, Vec3{0.6f, y, 0} / 2.0f);
    // Equal radii put the contact halfway between the centres, which is why it has the same value
    // as the normal.
    expectNear(onBall->point, Vec3{0.6f, y, 0} / 2.0f);

    auto intoPost = capsuleCast({{3, -1, 0}, {3, 1, 0}, 0.5f}, Vec3::left(), kFar, post);
    ASSERT_TRUE(intoPost.has_value());
    // The cores start 3 apart and touch when 0.5 + 0.5 remains, leaving 2 to travel.
    EXPECT_NEAR(intoPost->distance, 2.0f, 1e-6f);
    expectBitwise(intoPost->normal, Vec3::right());
    // The y value is compared with itself and so left open: parallel cores touch along a line, and
    // any height on it is valid.
    expectNear(intoPost->point, {0.5f, intoPost->point.y, 0});
}

// The result is stored with the direction that produced it, because the expected normal is simply
// that direction reversed.
struct StartCase {
    const char* name;
    std::optional<ShapeHit> hit;
    Vec3 direction;
    Vec3 point;  // the target's point nearest the caster's core
};

TEST(ShapeCastTest, TargetsTouchedAtTheStartHitAtZeroAgainstTheMotion) {
    SphereShape ball{{0, 3, 0}, 1};
    CapsuleShape post{{5, -2, 0}, {5, 2, 0}, 0.5f};
    const Vec3 r = Vec3::right(), u = Vec3::up();
    // Exact contact counts as overlap: a ball of radius 0.5 at y = 1 just reaches the top at 0.5,
    // and it hits even when moving away. When the core is already inside the target, as with the
    // first ball, the nearest point is the core point itself. The leaning capsule's lower end is
    // 0.8 from the post's axis, so 0.3 from its surface and within its own radius of 0.4.
    const StartCase cases[] = {
        {"ball inside the block", sphereCast({{0.5f, 0.2f, 0}, 0.2f}, r, kFar, kBlock), r, {0.5f, 0.2f, 0}},
        {"ball sinking into the top", sphereCast({{1, 0.8f, 0}, 0.5f}, r, kFar, kBlock), r, {1, 0.5f, 0}},
        {"ball resting exactly on the top", sphereCast({{1, 1, 0}, 0.5f}, r, kFar, kBlock), r, {1, 0.5f, 0}},
        {"ball leaving the top still counts", sphereCast({{1, 1, 0}, 0.5f}, u, kFar, kBlock), u, {1, 0.5f, 0}},
        {"ball in a ball", sphereCast({{0, 4.5f, 0}, 1}, r, kFar, ball), r, {0, 4, 0}},
        {"ball on a post", sphereCast({{6, 0, 0}, 0.6f}, r, kFar, post), r, {5.5f, 0, 0}},
        {"capsule standing on the top", capsuleCast({{0, 1, 0}, {0, 2, 0}, 0.5f}, r, kFar, kBlock), r, {0, 0.5f, 0}},
        {"capsule across a ball", capsuleCast({{-2, 3, 0}, {2, 3, 0}, 0.1f}, r, kFar, ball), r, {0, 3, 0}},
        {"capsule leaning on a post", capsuleCast({{5.8f, -1, 0}, {6.8f, 1, 0}, 0.4f}, u, kFar, post), u,
         {5.5f, -1, 0}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.hit.has_value());
        EXPECT_TRUE(c.hit->initialOverlap);
        EXPECT_EQ(c.hit->distance, 0.0f);
        // Compared by value, not by bits, since negating a direction turns its zeros into -0.
        EXPECT_EQ(c.hit->normal, -c.direction);
        EXPECT_NEAR(c.hit->point.x, c.point.x, 1e-6f);
        EXPECT_NEAR(c.hit->point.y, c.point.y, 1e-6f);
        EXPECT_NEAR(c.hit->point.z, c.point.z, 1e-6f);
    }
}

TEST(ShapeCastTest, RaysFromInsideOrOnTheSurfaceDoNotHit) {
    Shape targets[] = {kBlock, SphereShape{{0, 0, 0}, 1}, CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f}};
    for (const Shape& target : targets) {
        // The point (0, 0.2, 0) lies within all three targets, so one origin serves the whole
        // loop.
        EXPECT_FALSE(rayCast({0, 0.2f, 0}, Vec3::right(), kFar, target));
        EXPECT_FALSE(rayCast({0, 0.2f, 0}, Vec3::down(), kFar, target));
        // On the surface, heading in or out.
        EXPECT_FALSE(rayCast({0.5f, 0, 0}, Vec3::left(), kFar, target));
        // Both points are exactly on the capsule, whose radius is 0.5. For the block and the ball
        // they lie inside, where the same answer is expected.
        EXPECT_FALSE(rayCast({0, 0, 0.5f}, Vec3::forward(), kFar, target));
    }
    // The middle of a capsule's side, between its end balls, is inside too.
    EXPECT_FALSE(rayCast({0.2f, 0, 0}, Vec3::up(), kFar, CapsuleShape{{0, -3, 0}, {0, 3, 0}, 0.5f}));
}

TEST(ShapeCastTest, DistanceLimitAndDirectionRules) {
    Vec3 from{0, 3, 0};
    EXPECT_FALSE(rayCast(from, Vec3::up(), kFar, kBlock)) << "pointing away";
    // The top is 2.5 below the start, so 2.49 just falls short and 2.5 just arrives.
    EXPECT_FALSE(rayCast(from, Vec3::down(), 2.49f, kBlock)) << "short of the top";
    auto exact = rayCast(from, Vec3::down(), 2.5f, kBlock);
    ASSERT_TRUE(exact) << "maxDistance is inclusive";
    // An exact comparison works because 3, 0.5 and 2.5 are all exact in a float.
    EXPECT_EQ(exact->distance, 2.5f);
    auto unbounded = rayCast(from, Vec3::down(), std::numeric_limits<float>::infinity(), kBlock);
    ASSERT_TRUE(unbounded);
    EXPECT_EQ(unbounded->distance, 2.5f);
    auto unnormalised = sphereCast({from, 0.5f}, {0, -7, 0}, kFar, kBlock);
    ASSERT_TRUE(unnormalised) << "directions are normalised";
    // The distance is in world units, 3 - 0.5 - 0.5 = 2. Measured in lengths of the given
    // direction it would be 2/7.
    EXPECT_EQ(unnormalised->distance, 2.0f);
    EXPECT_FALSE(rayCast(from, Vec3::zero(), kFar, kBlock));
    EXPECT_FALSE(rayCast(from, Vec3::down(), 0.0f, kBlock));
    EXPECT_FALSE(rayCast(from, Vec3::down(), -1.0f, kBlock));
    // A zero or negative maxDistance wins even over an overlap at the start.
    EXPECT_FALSE(sphereCast({{0, 0, 0}, 0.5f}, Vec3::down(), 0.0f, kBlock));
    // The capsule overlaps the block from the start, yet a zero direction still means no hit, just
    // as a zero range does.
    EXPECT_FALSE(capsuleCast({{0, 0, 0}, {0, 1, 0}, 0.5f}, Vec3::zero(), kFar, kBlock));
}

TEST(ShapeCastTest, NonFiniteInputsNeverHit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Vec3 from{0, 3, 0};
    SphereShape ball{from, 0.5f};
    CapsuleShape pill{from, from + Vec3::up(), 0.5f};
    // Spoils one part per target in turn: a box's centre, rotation and half extents, a sphere's
    // radius, a capsule's end point.
    Shape badTargets[] = {
        BoxShape{{nan, 0, 0}, Quat::identity(), {1, 1, 1}},
        BoxShape{{0, 0, 0}, Quat{0, 0, nan, 1}, {1, 1, 1}},
        BoxShape{{0, 0, 0}, Quat::identity(), {1, inf, 1}},
        SphereShape{{0, 0, 0}, inf},
        CapsuleShape{{0, 0, 0}, {0, -inf, 0}, 1},
    };
    // An infinite sphere would contain the caster, yet even that must not be reported as an
    // initial overlap.
    for (const Shape& bad : badTargets) {
        EXPECT_FALSE(rayCast(from, Vec3::down(), kFar, bad));
        EXPECT_FALSE(sphereCast(ball, Vec3::down(), kFar, bad));
        EXPECT_FALSE(capsuleCast(pill, Vec3::down(), kFar, bad));
    }
    const Vec3 badVectors[] = {{nan, 0, 0}, {0, inf, 0}, {0, -1, -inf}};
    // Puts each bad vector into the start point and into the direction of all three casts; for the
    // capsule only one end of the core is spoilt, which has to be enough.
    for (Vec3 bad : badVectors) {
        EXPECT_FALSE(rayCast(bad, Vec3::down(), kFar, kBlock));
        EXPECT_FALSE(rayCast(from, bad, kFar, kBlock));
        EXPECT_FALSE(sphereCast({bad, 0.5f}, Vec3::down(), kFar, kBlock));
        EXPECT_FALSE(sphereCast(ball, bad, kFar, kBlock));
        EXPECT_FALSE(capsuleCast({from, bad, 0.5f}, Vec3::down(), kFar, kBlock));
        EXPECT_FALSE(capsuleCast(pill, bad, kFar, kBlock));
    }
    // A NaN limit needs its own refusal, because comparisons with NaN are false and a plain range
    // check could let it through.
    EXPECT_FALSE(rayCast(from, Vec3::down(), nan, kBlock));
    EXPECT_FALSE(sphereCast({from, nan}, Vec3::down(), kFar, kBlock));
    EXPECT_FALSE(capsuleCast({from, from, inf}, Vec3::down(), kFar, kBlock));
    // Positive infinity is a valid limit, as the unbounded ray above shows, but negative infinity
    // is refused like other negative ranges.
    EXPECT_FALSE(capsuleCast(pill, Vec3::down(), -inf, kBlock));
}

}  // namespace
}  // namespace qm
