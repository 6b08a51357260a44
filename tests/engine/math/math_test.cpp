/*
 * Fixes the conventions of the math types that other code relies on: angles in degrees, the axis
 * directions, the order in which rotations combine, and what happens to vectors too short to have
 * a direction. Rotations are mostly checked by applying them to vectors and comparing the results,
 * since two quaternions of opposite sign turn a vector alike. The helpers at the top do these
 * comparisons within a tolerance and print both values on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace qm {
namespace {

std::string str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult vecNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
    if (Vec3::distance(got, want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(got) << ", want " << str(want);
}

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(Quat a, Quat b, float tol = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and
    // taking its absolute value accepts both signs. The cosine is flat near 1, so a tolerance of
    // 1e-5 admits about half a degree of difference, and 1e-4 about 1.6 degrees.
    if (std::fabs(std::fabs(Quat::dot(a, b)) - 1.0f) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "quaternions (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                         << ") and (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w
                                         << ") differ";
}

float quatLength(Quat q) { return std::sqrt(Quat::dot(q, q)); }

TEST(VectorMathTest, NormaliseGivesUnitVectorsAndZeroBelowTheThreshold) {
    // The lengths tried lie on both sides of 1e-5: 9e-6 gives exactly zero and 1.1e-5 a unit
    // vector. The three equal components of the next line have a length of about 8.7e-6 and count
    // as zero too.
    EXPECT_EQ(Vec3(9e-6f, 0, 0).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3(5e-6f, 5e-6f, 5e-6f).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    EXPECT_TRUE(vecNear(Vec3(0, 1.1e-5f, 0).normalized(), Vec3::up()));
    EXPECT_TRUE(vecNear(Vec3(0, 3, 4).normalized(), Vec3(0, 0.6f, 0.8f)));
    EXPECT_EQ(Vec2(0, 9e-6f).normalized(), Vec2::zero());
    Vec2 v(-3, 4);
    v.normalize();
    EXPECT_NEAR(v.x, -0.6f, 1e-6f);
    EXPECT_NEAR(v.y, 0.8f, 1e-6f);
    EXPECT_NEAR(Vec2(1.1e-5f, 0).normalized().x, 1.0f, 1e-6f);
}

TEST(VectorMathTest, LerpClampsTAndLerpUnclampedExtrapolates) {
    struct Case {
        float t, clamped, unclamped;
    };
    // Going from 2 to 4, t = 1.5 gives 2 + 1.5 * 2 = 5 without clamping and stops at 4 with it.
    // The z parts below run from -2 to -4, so they expect the same numbers negated.
    const Case cases[] = {{-1.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 2.0f}, {0.25f, 2.5f, 2.5f}, {1.0f, 4.0f, 4.0f},
                          {1.5f, 4.0f, 5.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(mathf::lerp(2, 4, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(mathf::lerpUnclamped(2, 4, c.t), c.unclamped) << c.t;
        EXPECT_TRUE(vecNear(Vec3::lerp({2, 0, -2}, {4, 0, -4}, c.t), {c.clamped, 0, -c.clamped})) << c.t;
        EXPECT_TRUE(vecNear(Vec3::lerpUnclamped({2, 0, -2}, {4, 0, -4}, c.t), {c.unclamped, 0, -c.unclamped})) << c.t;
        Vec2 v2 = Vec2::lerp({2, 1}, {4, 1}, c.t);
        Vec2 u2 = Vec2::lerpUnclamped({2, 1}, {4, 1}, c.t);
        EXPECT_FLOAT_EQ(v2.x, c.clamped) << c.t;
        EXPECT_FLOAT_EQ(u2.x, c.unclamped) << c.t;
        // Values above 1 are used on purpose: lerp limits t, not the colour channels.
        EXPECT_FLOAT_EQ(Color::lerp({2, 0, 0, 0}, {4, 0, 0, 0}, c.t).r, c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Color::lerpUnclamped({2, 0, 0, 0}, {4, 0, 0, 0}, c.t).r, c.unclamped) << c.t;
    }
}

TEST(VectorMathTest, ClampAndClamp01) {
    EXPECT_EQ(mathf::clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(mathf::clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(mathf::clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(mathf::clamp(7, -2, 4), 4);
    EXPECT_EQ(mathf::clamp(-9, -2, 4), -2);
    EXPECT_EQ(mathf::clamp(0, -2, 4), 0);
    EXPECT_EQ(mathf::clamp01(1.5f), 1.0f);
    EXPECT_EQ(mathf::clamp01(-0.5f), 0.0f);
    EXPECT_EQ(mathf::clamp01(0.3f), 0.3f);
}

TEST(VectorMathTest, AngleBetweenVectorsIsInDegreesAndZeroForNearZeroVectors) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // Lengths differ within the pairs because they must not affect the angle. The 1e-20 vector is
    // not zero, yet it is treated as having no direction and gives 0 instead of a meaningless
    // angle.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},  {{1, 0, 0}, {-2, 0, 0}, 180.0f}, {{3, 0, 0}, {5, 0, 0}, 0.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f},  {{0, 0, 2}, {0, 1, -1}, 135.0f},  {{0, 0, 0}, {0, 1, 0}, 0.0f},
        {{1e-20f, 0, 0}, {0, 1, 0}, 0.0f}, {{0, 1, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec3::angle(c.a, c.b), c.degrees, 1e-3f) << str(c.a) << " " << str(c.b);
        // The 2D angle can share the expected value only where both vectors lie in the xy plane.
        if (c.a.z == 0 && c.b.z == 0) {
            EXPECT_NEAR(Vec2::angle(c.a.xy(), c.b.xy()), c.degrees, 1e-3f) << str(c.a);
        }
    }
    EXPECT_NEAR(Vec2::angle({1, 0}, {-1, 1}), 135.0f, 1e-3f);
    EXPECT_EQ(Vec2::angle({0, 0}, {1, 0}), 0.0f);
}

TEST(VectorMathTest, CrossProductFollowsTheRightHandRule) {
    EXPECT_EQ(Vec3::cross({0, 1, 0}, {0, 0, 1}), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3::cross({0, 0, 1}, {1, 0, 0}), Vec3(0, 1, 0));
    EXPECT_EQ(Vec3::cross({1, 0, 0}, {0, 1, 0}), Vec3(0, 0, 1));
    // In 2D the cross product is a single number, the z part of the 3D one.
    EXPECT_EQ(Vec2::cross({1, 0}, {0, 1}), 1.0f);
}

TEST(QuatTest, AngleAxisAndRotatingVectors) {
    struct Case {
        float degrees;
        Vec3 axis, v, want;
    };
    // A turn of 120 degrees about (1, 1, 1) moves x to y, y to z and z to x, which makes it an
    // easy check of an axis that is not a main one. A zero axis must give the identity, not a
    // division by zero length.
    const Case cases[] = {
        {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {90, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},  // axis normalised
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {-90, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {180, {0, 1, 0}, {1, 0, 2}, {-1, 0, -2}},
        {120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},  {360, {0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},  // no axis: identity
    };
    for (const Case& c : cases) {
        Quat q = Quat::angleAxis(c.degrees, c.axis);
        EXPECT_NEAR(quatLength(q), 1.0f, 1e-6f);
        EXPECT_TRUE(vecNear(q * c.v, c.want, 1e-5f)) << c.degrees << " about " << str(c.axis);
    }
    float degrees = 0;
    Vec3 axis;
    Quat::angleAxis(70, {0, 3, 4}).toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    EXPECT_TRUE(vecNear(axis, {0, 0.6f, 0.8f}));
    Vec3 v{0.3f, -2, 5};
    // A rotation must not stretch, whatever the angles are.
    EXPECT_NEAR((Quat::euler(33, -71, 140) * v).length(), v.length(), 1e-5f);
}

TEST(QuatTest, FromToTakesTheShortestArcAndHandlesOppositeVectors) {
    struct Case {
        Vec3 from, to;
    };
    // The last four pairs point in opposite directions. Their cross product is zero, so it yields
    // no axis, and any perpendicular axis is a correct answer; the checks below therefore do not
    // ask for a particular quaternion.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 3}, {0, -2, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 1, 0}, {0, 4, 0}},
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{0, 0, 1}, {0, 0, -1}},     {{1, 2, 3}, {-2, -4, -6}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::fromTo(c.from, c.to);
        EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f);
        EXPECT_TRUE(vecNear(q * c.from.normalized(), c.to.normalized(), 1e-5f)) << str(c.from) << " -> " << str(c.to);
        // Many rotations take from onto to, with extra twist about the target. Requiring the turn
        // to equal the angle between the vectors leaves the shortest one.
        EXPECT_NEAR(Quat::angle(Quat::identity(), q), Vec3::angle(c.from, c.to), 0.05f) << str(c.from);
    }
    EXPECT_EQ(Quat::fromTo(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, LookRotationAlongZTurnsUpOntoTheHint) {
    for (float deg = 0; deg < 360; deg += 30) {
        float rad = deg * mathf::kDeg2Rad;
        Vec3 u{std::cos(rad), std::sin(rad), 0};
        // The hint's length must not matter, so both a unit hint and one three times as long are
        // tried.
        for (float scale : {1.0f, 3.0f}) {
            Quat q = Quat::lookRotation(Vec3::forward(), u * scale);
            EXPECT_TRUE(vecNear(q * Vec3::up(), u)) << "hint at " << deg << " degrees";
            EXPECT_TRUE(vecNear(q * Vec3::forward(), Vec3::forward())) << deg;
        }
    }
    // General case: +z onto forward, +y as near the hint as possible.
    Quat q = Quat::lookRotation({2, 0, 0}, {0, 1, 1});
    // The hint is already perpendicular to forward here, so +y can land on it exactly once it is
    // normalised.
    EXPECT_TRUE(vecNear(q * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(vecNear(q * Vec3::up(), Vec3(0, 1, 1).normalized()));
}

TEST(QuatTest, EulerTurnsAboutZThenXThenY) {
    EXPECT_TRUE(vecNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up()));
    EXPECT_TRUE(vecNear(Quat::euler(90, 0, 0) * Vec3::up(), Vec3::forward()));
    EXPECT_TRUE(vecNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
    const Vec3 triples[] = {{90, 90, 0}, {0, 90, 90}, {90, 0, 90}, {30, -45, 60}, {-10, 200, 75}};
    const Vec3 probes[] = {Vec3::right(), Vec3::up(), Vec3::forward(), {1, -2, 0.5f}};
    for (Vec3 e : triples) {
        Quat q = Quat::euler(e);
        for (Vec3 v : probes) {
            // The rightmost factor acts first, so this turns v about z, then x, then y. The
            // triples have at least two non-zero angles, since a turn about one axis would not
            // reveal a wrong order.
            Vec3 stepwise = Quat::angleAxis(e.y, Vec3::up()) * (Quat::angleAxis(e.x, Vec3::right()) *
                                                                (Quat::angleAxis(e.z, Vec3::forward()) * v));
            EXPECT_TRUE(vecNear(q * v, stepwise)) << "euler " << str(e) << " on " << str(v);
        }
    }
}

TEST(QuatTest, EulerAnglesInvertsEuler) {
    // The x angles stay strictly between -90 and 90, where the three angles can be recovered
    // uniquely.
    const Vec3 inputs[] = {{10, 20, 30}, {-45, 170, -120}, {85, 0, 0}, {0, -90, 45}, {60, 300, 359}, {-80, 45, 200},
                           {0, 0, 0}};
    for (Vec3 e : inputs) {
        Vec3 got = Quat::euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f) << str(e);
            EXPECT_LT(got[i], 360.0f) << str(e);
            // Results lie in [0, 360), so -45 comes back as 315; deltaAngle compares them as equal
            // angles.
            EXPECT_NEAR(mathf::deltaAngle(got[i], e[i]), 0.0f, 0.01f) << "component " << i << " of " << str(e);
        }
    }
    // At the poles the split between y and z is arbitrary, but the rotation must survive.
    for (Vec3 e : {Vec3{90, 30, 0}, Vec3{-90, 30, 40}, Vec3{90, -70, 15}}) {
        Quat q = Quat::euler(e);
        EXPECT_TRUE(sameRotation(Quat::euler(q.eulerAngles()), q, 1e-4f)) << str(e);
    }
}

TEST(QuatTest, SlerpHitsEndpointsMidpointAndTakesTheShortWay) {
    const Quat a = Quat::identity();
    const Quat b = Quat::angleAxis(90, Vec3::up());
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 0), a));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 1), b));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 0.5f), Quat::angleAxis(45, Vec3::up())));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 0.25f), Quat::angleAxis(22.5f, Vec3::up())));
    // negB is the same rotation as b, but its dot product with a is negative. Blending without
    // flipping the sign would follow the 270 degree way round and end up 135 degrees off in the
    // other direction instead of at 45.
    EXPECT_TRUE(sameRotation(Quat::slerp(a, negB, 0.5f), Quat::angleAxis(45, Vec3::up())));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 1.5f), b));  // clamped
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, -1), a));
    // Twice the way along a 90 degree turn is 180 degrees.
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(a, b, 2), Quat::angleAxis(180, Vec3::up())));
    // Nearly equal rotations take the linear path; it must still land halfway.
    EXPECT_NEAR(Quat::angle(a, Quat::slerp(a, Quat::angleAxis(1, Vec3::right()), 0.5f)), 0.5f, 0.01f);
}

TEST(QuatTest, InverseUndoesAndProductsComposeRightToLeft) {
    const Quat p = Quat::euler(30, 40, 50);
    const Quat q = Quat::angleAxis(-75, {1, 2, -1});
    const Vec3 v{0.5f, -1, 2};
    EXPECT_TRUE(sameRotation(p * p.inverse(), Quat::identity()));
    EXPECT_TRUE(vecNear(p.inverse() * (p * v), v));
    EXPECT_TRUE(vecNear((p * q) * v, p * (q * v)));
    // Shows that the order matters for this pair; with rotations that commute, the check above
    // could not tell p * q from q * p.
    EXPECT_FALSE(vecNear((p * q) * v, q * (p * v)));
    // A non-unit quaternion's inverse divides by the squared norm.
    Quat scaled{p.x * 2, p.y * 2, p.z * 2, p.w * 2};
    // Doubling p makes the squared norm 4. The conjugate alone would give a product of length 4,
    // and dividing it by 4 brings the product back to the identity.
    EXPECT_TRUE(sameRotation(scaled * scaled.inverse(), Quat::identity()));
    EXPECT_NEAR(quatLength(scaled * scaled.inverse()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace qm
