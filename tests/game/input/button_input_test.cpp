/*
 * Exercises ButtonInput in its two stages: frame() samples the input map and lets the button read
 * it, then StepUpdate() turns what the frames gathered into the pressed, just-pressed and
 * just-released flags. The edge flags last for one step, so the tests call StepUpdate() once per
 * simulated physics step and compare the flags after it. Device values are scripted on the input
 * map of a world that the fixture makes anew for each test. SetOverride() bypasses the map and
 * needs no frame() before the step.
 */
#include "game/input/button_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "support/test_world.h"

namespace {

using Type = ButtonInput::DeviceInputType;
using Recognition = ButtonInput::DeviceAxisRecognition;

// Bundles the three flags so that one EXPECT_EQ checks them together; looking at m_IsPressed alone
// would miss a lost or stray edge.
struct Flags {
    bool pressed, justPressed, justReleased;
    bool operator==(const Flags&) const = default;
};

Flags flags(const ButtonInput& b) { return {b.m_IsPressed, b.m_WasJustPressed, b.m_WasJustReleased}; }

// GoogleTest finds this operator by argument-dependent lookup and prints both sides of a failed
// comparison with it, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{pressed " << f.pressed << ", just pressed " << f.justPressed << ", just released " << f.justReleased
              << "}";
}

constexpr Flags kUp{false, false, false};
constexpr Flags kDown{true, true, false};
constexpr Flags kHeld{true, false, false};
constexpr Flags kReleased{false, false, true};

// The facility with a few named axes; scripted values stand in for the devices.
struct ButtonTest : ::testing::Test {
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    // Has to stay below world: members are initialised in declaration order, and this reference is
    // taken from *world.
    qm::InputMap& input = qm::InputMap::of(*world);

    ButtonTest() {
        std::vector<qm::InputAxis> axes;
        // The zero is the dead zone, so small scripted values such as 0.1 and -0.2 still reach the
        // button.
        for (const char* name : {"Jump", "Jump1", "Dash", "Trigger"}) axes.push_back({name, 0.0f, {}});
        input.setAxes(std::move(axes));
    }
    // One rendered frame: the facility samples, the button reads it.
    void frame(ButtonInput& b) {
        // Sampling comes first, or the button would read the values of the previous frame.
        input.sample();
        b.FrameUpdate(input);
    }
};

TEST_F(ButtonTest, ATapBetweenTwoStepsIsAPressInOneStepAndAReleaseInTheNext) {
    ButtonInput b(Type::Button, Recognition::PositiveOrNegative, "Dash");
    // Both changes fall before the one frame, yet the press must last a whole step: the release is
    // held back until the second StepUpdate().
    input.setScriptedButton("Dash", true);
    input.setScriptedButton("Dash", false);
    frame(b);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kDown);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kReleased);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kUp);
}

TEST_F(ButtonTest, AHoldOverManyFramesIsJustPressedInExactlyOneStep) {
    ButtonInput b(Type::Button, Recognition::PositiveOrNegative, "Dash");
    input.setScriptedButton("Dash", true);
    // Four frames pass before the first step and must add up to one press edge, not four.
    for (int i = 0; i < 4; ++i) frame(b);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kDown);
    for (int i = 0; i < 3; ++i) {
        frame(b);
        frame(b);
        b.StepUpdate();
        EXPECT_EQ(flags(b), kHeld);
    }
    input.setScriptedButton("Dash", false);
    frame(b);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kReleased);
}

TEST_F(ButtonTest, AConsumedPressIsNotSeenAgain) {
    ButtonInput b(Type::Button, Recognition::PositiveOrNegative, "Dash");
    input.setScriptedButton("Dash", true);
    frame(b);
    b.StepUpdate();
    ASSERT_TRUE(b.m_WasJustPressed);
    b.m_WasJustPressed = false;  // taken by a consumer
    // The flag is writable so that a consumer can take the press. Later steps of the same hold
    // must leave it cleared, or one press would act twice.
    for (int i = 0; i < 3; ++i) {
        frame(b);
        b.StepUpdate();
        EXPECT_FALSE(b.m_WasJustPressed);
        EXPECT_TRUE(b.m_IsPressed);
    }
}

TEST_F(ButtonTest, TheJumpButtonAlsoAnswersToTheSecondJumpBinding) {
    struct Case {
        const char* name;
        Type type;
        bool pressed;
    };
    // Of these three, just the Button-type input named Jump picks up Jump1. The expected value
    // serves for the press and the release edge alike.
    const Case cases[] = {{"Jump", Type::Button, true}, {"Dash", Type::Button, false}, {"Jump", Type::ButtonAndAxis, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.type == Type::Button ? " button" : " button and axis"));
        ButtonInput b(c.type, Recognition::PositiveOrNegative, c.name);
        input.setScriptedButton("Jump1", true);
        frame(b);
        b.StepUpdate();
        EXPECT_EQ(b.m_WasJustPressed, c.pressed);
        input.setScriptedButton("Jump1", false);
        frame(b);
        b.StepUpdate();
        EXPECT_EQ(b.m_WasJustReleased, c.pressed);
    }
}

TEST_F(ButtonTest, AxisSourcesPressAndReleaseByTheirRecognition) {
    struct Case {
        Recognition recognition;
        float from, to;
        Flags after;
    };
    // Each row gives the flags after the axis has gone from one value to the other, with a step at
    // each. With NegativeOnly, -1 to 1 is a release, because 1 does not count as pressed.
    const Case cases[] = {
        {Recognition::NegativeOnly, -1.0f, 1.0f, kReleased},
        {Recognition::NegativeOnly, 0.0f, -0.2f, kDown},
        {Recognition::NegativeOnly, 0.0f, 0.7f, kUp},
        {Recognition::PositiveOnly, 0.0f, -0.7f, kUp},
        {Recognition::PositiveOnly, 0.0f, 0.1f, kDown},
        {Recognition::PositiveOrNegative, 1.0f, -1.0f, kHeld},  // still pressed: no edge
        {Recognition::PositiveOrNegative, -0.5f, 0.0f, kReleased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.recognition) << ": " << c.from << " -> " << c.to);
        ButtonInput b(Type::Axis, c.recognition, "Trigger");
        input.setScriptedAxis("Trigger", c.from);
        frame(b);
        b.StepUpdate();
        input.setScriptedAxis("Trigger", c.to);
        frame(b);
        b.StepUpdate();
        EXPECT_EQ(flags(b), c.after);
    }
}

TEST_F(ButtonTest, AnOverriddenButtonFollowsOnlyItsOverride) {
    ButtonInput b(Type::Button, Recognition::PositiveOrNegative, "Dash");
    b.SetOverride(true, true);
    EXPECT_TRUE(b.GetIsBeingOverridden());
    b.StepUpdate();
    EXPECT_EQ(flags(b), kDown);
    input.setScriptedButton("Dash", true);
    input.setScriptedButton("Dash", false);
    frame(b);  // the device's tap is not sampled
    b.StepUpdate();
    EXPECT_EQ(flags(b), kHeld);
    // The override stays active and only its value changes, so this edge comes from the override
    // and not from the device.
    b.SetOverride(true, false);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kReleased);
}

TEST_F(ButtonTest, ClearButtonDropsTheHoldSilentlyAndTheNextPressIsNew) {
    ButtonInput b(Type::Button, Recognition::PositiveOrNegative, "Dash");
    b.SetOverride(true, true);
    b.StepUpdate();
    b.clearButton();
    b.StepUpdate();
    EXPECT_EQ(flags(b), kUp);  // no release edge
    // As the hold was forgotten, the same override value now gives a press edge instead of a
    // continued hold.
    b.SetOverride(true, true);
    b.StepUpdate();
    EXPECT_EQ(flags(b), kDown);
}

}  // namespace
