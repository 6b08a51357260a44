/*
 * Checks how DirectionInput turns a vector into a clamped vector and a discrete direction.
 * FrameUpdate() does the conversion, and an active override replaces the vector passed to it.
 */
#include "game/input/direction_input.h"

#include <gtest/gtest.h>

namespace {

using qm::Vec2;
using D = DirectionInput::Direction;

TEST(DirectionInputTest, TheDiscreteDirectionNeedsTheThresholdAndATieGoesVertical) {
    struct Case {
        Vec2 v;
        D expected;
    };
    // The larger component must exceed 0.6, so 0.6 itself stays Neutral. Components count, not
    // length: (0.5, 0.5) is about 0.71 long and still Neutral.
    const Case cases[] = {
        {{0.5f, 0.5f}, D::Neutral},  {{0.7f, 0.7f}, D::Up},      {{-0.7f, -0.7f}, D::Down},
        {{-0.8f, 0.3f}, D::Left},    {{0.3f, -0.8f}, D::Down},   {{0.61f, 0.0f}, D::Right},
        {{0.6f, 0.0f}, D::Neutral},  {{0.0f, 0.0f}, D::Neutral}, {{0.9f, -0.61f}, D::Right},
    };
    for (const Case& c : cases) {
        DirectionInput d("MoveRL", "MoveUD", 0.6f);
        d.FrameUpdate(c.v);
        EXPECT_EQ(d.m_Direction, c.expected) << "(" << c.v.x << ", " << c.v.y << ")";
    }
}

TEST(DirectionInputTest, ALongVectorIsClampedToLengthOneAndTheRawOneKept) {
    DirectionInput d("MoveRL", "MoveUD", 0.6f);
    d.FrameUpdate({1.4f, 0.0f});
    EXPECT_EQ(d.m_RawInput, Vec2(1.4f, 0.0f));
    EXPECT_EQ(d.m_ClampedInput, Vec2(1.0f, 0.0f));
    // Length 0.5 is within the limit, so the vector is left alone, not stretched to one.
    d.FrameUpdate({0.3f, 0.4f});
    EXPECT_EQ(d.m_ClampedInput, Vec2(0.3f, 0.4f));
}

TEST(DirectionInputTest, AnOverrideWinsOverTheJoystickNormalised) {
    DirectionInput d("MoveRL", "MoveUD", 0.6f);
    // Normalising turns (-0.2, 0) into (-1, 0), which passes the threshold that the original value
    // would miss.
    d.SetOverride(true, {-0.2f, 0.0f});
    d.FrameUpdate({0.0f, 1.0f});
    EXPECT_TRUE(d.GetIsBeingOverridden());
    EXPECT_EQ(d.m_ClampedInput, Vec2(-1.0f, 0.0f));
    EXPECT_EQ(d.m_Direction, D::Left);
    d.SetOverride(false, {5.0f, 5.0f});
    d.FrameUpdate({0.0f, 1.0f});
    EXPECT_EQ(d.m_ClampedInput, Vec2(0.0f, 1.0f));
}

TEST(DirectionInputTest, ThresholdTestsIncludeTheThreshold) {
    DirectionInput d("MoveRL", "MoveUD", 0.5f);
    // Equality counts here, unlike for m_Direction, which needs more than the threshold.
    d.FrameUpdate({0.5f, 0.0f});
    EXPECT_TRUE(d.HasSurpassedThreshold());
    EXPECT_TRUE(d.IsInThisDirection({1.0f, 0.0f}));
    EXPECT_FALSE(d.IsInThisDirection({0.0f, 1.0f}));
    d.FrameUpdate({0.3f, 0.3f});
    EXPECT_FALSE(d.HasSurpassedThreshold());
}

}  // namespace
