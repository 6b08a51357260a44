/*
 * Checks curve evaluation from keys that hold a time, a value, an incoming and an outgoing
 * tangent. Between two keys the curve is a cubic Hermite segment; outside them the pre or post
 * wrap mode decides which time is used. The tests go from curves with too few keys for a segment,
 * through segment shape and the ready-made curves, to wrapping and infinite tangents.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace qm {
namespace {

constexpr float kTol = 1e-5f;

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    // Loop is set on purpose: with no keys there is no span to wrap into, and the result must
    // still be 0.
    empty.postWrapMode = CurveWrapMode::Loop;
    EXPECT_EQ(empty.evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.duration(), 0.0f);
    EXPECT_EQ(empty.length(), 0);

    AnimationCurve single;
    single.addKey({2.0f, 7.0f, 5.0f, 5.0f});
    // One key gives a span of zero length, which wrapping must not divide by. The key's value
    // holds at all times, and its tangents of 5 have no effect.
    single.preWrapMode = CurveWrapMode::PingPong;
    single.postWrapMode = CurveWrapMode::Loop;
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.evaluate(t), 7.0f) << t;
    EXPECT_EQ(single.duration(), 0.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsKeysSortedAndCurvePassesThroughThem) {
    AnimationCurve c;
    // Added in the order 2, 0, 1, so both inserting at the front and inserting in the middle are
    // tried.
    c.addKey({2.0f, 5.0f, 0.0f, 0.0f});
    c.addKey({0.0f, 1.0f, 3.0f, 3.0f});
    c.addKey({1.0f, -2.0f, 1.0f, -1.0f});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys[0].time, 0.0f);
    EXPECT_EQ(c.keys[1].time, 1.0f);
    EXPECT_EQ(c.keys[2].time, 2.0f);
    EXPECT_EQ(c.duration(), 2.0f);
    EXPECT_EQ(c.evaluate(0.0f), 1.0f);
    EXPECT_EQ(c.evaluate(1.0f), -2.0f);
    EXPECT_EQ(c.evaluate(2.0f), 5.0f);
}

TEST(AnimationCurveTest, SegmentsAreCubicHermiteWithTangentsAsSlopesPerUnitTime) {
    // Zero tangents: smoothstep shape.
    AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625; a straight line would give 0.25.
    EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, kTol);
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, kTol);

    // A segment four units long: the slope at each end must equal the tangent, not tangent / 4.
    AnimationCurve c;
    c.addKey({1.0f, 2.0f, 0.0f, 3.0f});
    c.addKey({5.0f, -1.0f, -0.5f, 0.0f});
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(1.0f + h) - c.evaluate(1.0f)) / h, 3.0f, 0.02f);
    EXPECT_NEAR((c.evaluate(5.0f) - c.evaluate(5.0f - h)) / h, -0.5f, 0.02f);
    // At s = 0.5: (v0 + v1) / 2 + dt * (out0 - in1) / 8.
    EXPECT_NEAR(c.evaluate(3.0f), 0.5f + 4.0f * 3.5f / 8.0f, kTol);
}

TEST(AnimationCurveTest, ConvenienceShapes) {
    AnimationCurve line = AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.3f, 2.0f, 2.9f, 3.0f}) EXPECT_NEAR(line.evaluate(t), 10.0f + (t - 1.0f) * 5.0f, 1e-4f) << t;
    EXPECT_EQ(line.evaluate(-5.0f), 10.0f);  // clamped by default
    EXPECT_EQ(line.evaluate(9.0f), 20.0f);

    AnimationCurve flat = AnimationCurve::constant(0.0f, 2.0f, 4.5f);
    for (float t : {-1.0f, 0.0f, 0.7f, 2.0f, 5.0f}) EXPECT_EQ(flat.evaluate(t), 4.5f) << t;

    AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 2.0f, 2.0f, 6.0f);
    EXPECT_NEAR(ease.evaluate(1.0f), 4.0f, kTol);
    // Close to the start the rise is about 4 * 3 * 0.0005² = 3e-6, within the tolerance; a
    // straight line would already have risen by 0.002.
    EXPECT_NEAR(ease.evaluate(1e-3f), 2.0f, 1e-5f);  // starts and ends at rest
    EXPECT_NEAR(ease.evaluate(2.0f - 1e-3f), 6.0f, 1e-5f);
    float previous = ease.evaluate(0.0f);
    for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
        EXPECT_GE(ease.evaluate(t), previous) << t;
        previous = ease.evaluate(t);
    }
}

TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
    // value = time - 1 on [1, 3].
    struct Case {
        CurveWrapMode pre, post;
        float time, expected;
    };
    using W = CurveWrapMode;
    // Wrapping works on the offset from the first key, with a span of 2. Loop at 7.25 has offset
    // 6.25, which leaves 0.25. PingPong repeats after 4: at 3.5 the offset 2.5 is on the way back,
    // giving 4 - 2.5 = 1.5. Before the start, Loop at 0.5 has offset -0.5 and lands at 1.5.
    const Case cases[] = {
        {W::Clamp, W::Clamp, -4.0f, 0.0f},    {W::Clamp, W::Clamp, 7.0f, 2.0f},
        {W::Clamp, W::Loop, 3.5f, 0.5f},      {W::Clamp, W::Loop, 4.0f, 1.0f},    {W::Clamp, W::Loop, 7.25f, 0.25f},
        {W::Clamp, W::PingPong, 3.5f, 1.5f},  {W::Clamp, W::PingPong, 5.5f, 0.5f},
        {W::Loop, W::Clamp, 0.5f, 1.5f},      {W::Loop, W::Clamp, -2.0f, 1.0f},
        {W::PingPong, W::Clamp, 0.5f, 0.5f},  {W::PingPong, W::Clamp, -2.0f, 1.0f},
        {W::Loop, W::Clamp, 5.0f, 2.0f},  // pre mode does not act after the end
        {W::Clamp, W::Loop, 0.0f, 0.0f},  // nor post mode before the start
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::linear(1.0f, 0.0f, 3.0f, 2.0f);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.evaluate(c.time), c.expected, 1e-4f)
            << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " t " << c.time;
    }
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c;
    c.addKey({0.0f, 1.0f, 0.0f, inf});
    c.addKey({1.0f, 3.0f, 0.0f, 0.0f});
    // One infinite side is enough, since the next key's incoming tangent is 0. The first value
    // holds up to the second key; the cubic formula would give infinity here.
    EXPECT_EQ(c.evaluate(0.5f), 1.0f);
    EXPECT_EQ(c.evaluate(1.0f), 3.0f);
}

}  // namespace
}  // namespace qm
