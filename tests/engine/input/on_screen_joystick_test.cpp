/*
 * Checks how the on-screen joystick turns keys, pad, touch, mouse and script input into one
 * vector. Tests change the device state, step a frame, and read the result from the move callback,
 * which appends to reports, or from vector() and view(). A drag that has caught the stick steers
 * it; otherwise the MoveRL and MoveUD axes do, and a scripted vector overrides the keys.
 */
#include "engine/input/on_screen_joystick.h"

#include <gtest/gtest.h>

#include "engine/input/input_map.h"
#include "engine/runtime/input_script.h"
#include "support/test_world.h"

namespace qm {
namespace {

class OnScreenJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldOptions o;
        o.project.inputAxes = nlohmann::json::parse(R"([
          {"name": "MoveUD", "bindings": [{"key": "w", "negative": "s"}]},
          {"name": "MoveRL", "bindings": [{"key": "d", "negative": "a"}, {"stick": "leftx"}]}
        ])");
        world = test::makeWorld(std::move(o));
        joystick = &world->createObject("Joystick").addComponent<OnScreenJoystick>();
        // Reports go into a member of the fixture, so tests can count frames as well as compare
        // values; a centred stick is reported too.
        joystick->setOnMove([this](Vec2 v) { reports.push_back(v); });
        devices().setScreenSize({1000.0f, 500.0f});
    }
    // Looked up on each call because world does not exist until SetUp has run, so a reference
    // member could not be bound at construction.
    DeviceState& devices() { return InputMap::of(*world).devices(); }
    void frame() { test::stepFrames(*world, 1); }
    // Home centre and radius for the 1000 x 500 screen and the default placement.
    static constexpr Vec2 kHome{140.0f, 380.0f};
    static constexpr float kRadius = 55.0f;

    std::unique_ptr<World> world;
    OnScreenJoystick* joystick = nullptr;
    std::vector<Vec2> reports;
};

TEST_F(OnScreenJoystickTest, KeyboardAndPadAxesFeedTheVectorEveryFrame) {
    frame();
    devices().setKey("d", true);
    devices().setKey("w", true);
    frame();
    devices().setKey("d", false);
    devices().setKey("w", false);
    devices().setPadAxis(0, "leftx", -1.0f);
    frame();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], Vec2{});
    // Both keys together give (1, 1) with length 1.414; scaled back to length 1, each part is
    // 0.7071.
    EXPECT_NEAR(reports[1].x, 0.70710677f, 1e-6f) << "a diagonal is kept inside the unit circle";
    EXPECT_NEAR(reports[1].y, 0.70710677f, 1e-6f);
    EXPECT_EQ(reports[2], Vec2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(joystick->view().knob.x, kHome.x - kRadius) << "the knob shows the keyboard's push";
}

TEST_F(OnScreenJoystickTest, TouchDragFromTheCircleSteers) {
    devices().touchBegan(7, kHome);
    frame();
    // The finger is at x = 250, two radii from the centre at 140. The vector stops at 1 and the
    // knob at 195, on the rim.
    devices().touchMoved(7, {kHome.x + 2 * kRadius, kHome.y});  // past the rim: clamped
    frame();
    EXPECT_EQ(joystick->vector(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(joystick->view().knob, Vec2(kHome.x + kRadius, kHome.y));
    // Half a radius up gives 0.5 exactly, so the drag is not rescaled past its dead zone as a pad
    // stick is. The 0.05 radius tried next is 2.75 pixels and reads as zero.
    devices().touchMoved(7, {kHome.x, kHome.y - kRadius * 0.5f});  // screen y is down
    frame();
    EXPECT_EQ(joystick->vector(), Vec2(0.0f, 0.5f));
    devices().touchMoved(7, {kHome.x + kRadius * 0.05f, kHome.y});
    frame();
    EXPECT_EQ(joystick->vector(), Vec2{}) << "inside the dead zone";
    devices().touchEnded(7, kHome);
    devices().setKey("a", true);
    frame();
    EXPECT_FALSE(joystick->engaged());
    EXPECT_EQ(joystick->vector(), Vec2(-1.0f, 0.0f)) << "back to the keyboard once the finger lifts";
}

TEST_F(OnScreenJoystickTest, GestureStartPlacementMovesTheCircleToTheFinger) {
    // The point is 260 to the right of the home centre and 80 above it, about 272 away against a
    // radius of 55.
    const Vec2 start{400.0f, 300.0f};  // inside the lower-left activation area, far from home
    devices().touchBegan(1, start);
    frame();
    EXPECT_FALSE(joystick->engaged()) << "without the flag only the circle catches a drag";
    devices().touchEnded(1, start);
    frame();

    joystick->moveToGestureStartLocation = true;
    devices().touchBegan(2, start);
    // Start and move arrive before the same frame. The circle must settle where the touch began,
    // not where it is now, or the vector would be zero.
    devices().touchMoved(2, {start.x - kRadius, start.y});
    frame();
    EXPECT_TRUE(joystick->engaged());
    EXPECT_EQ(joystick->view().centre, start);
    EXPECT_EQ(joystick->vector(), Vec2(-1.0f, 0.0f));
    devices().touchEnded(2, start);
    frame();
    EXPECT_EQ(joystick->view().centre, kHome);

    devices().touchBegan(3, {900.0f, 300.0f});  // the right half belongs to other buttons
    frame();
    EXPECT_FALSE(joystick->engaged());
}

TEST_F(OnScreenJoystickTest, MouseDragActsLikeATouch) {
    // The position is set before the button goes down, so that the drag starts inside the circle.
    devices().setMousePosition(kHome);
    devices().setMouseButton("left", true);
    frame();
    devices().setMousePosition({kHome.x, kHome.y + kRadius});
    frame();
    EXPECT_EQ(joystick->vector(), Vec2(0.0f, -1.0f));
    devices().setMouseButton("left", false);
    frame();
    EXPECT_EQ(joystick->vector(), Vec2{});
}

TEST_F(OnScreenJoystickTest, ScriptedVectorWinsOverKeysAndIsReportedAsGiven) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.loadJson(nlohmann::json::parse(R"({"events": [{"frame": 1, "joystick": [1.2, 0.9]}]})"), "s",
                                test::testHooks(), error));
    world->addFrameStartListener([&] { script.applyFrame(*world, world->time().frameCount(), test::testHooks()); });
    devices().setKey("a", true);
    test::stepFrames(*world, 3);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], Vec2(-1.0f, 0.0f));
    // The vector has length 1.5 and is not pulled back to the unit circle, unlike keyboard input.
    // The held key a counts in frame 0 only, before the event at frame 1.
    EXPECT_EQ(reports[1], Vec2(1.2f, 0.9f));
    EXPECT_EQ(reports[2], Vec2(1.2f, 0.9f)) << "a scripted value holds until changed";
}

TEST_F(OnScreenJoystickTest, ReportsOnlyWhileActiveAndEnabled) {
    frame();
    joystick->setEnabled(false);
    frame();
    EXPECT_FALSE(joystick->view().visible);
    joystick->setEnabled(true);
    frame();
    // Three frames were stepped, but the one with the component disabled gave no report, not even
    // a zero vector.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_TRUE(joystick->view().visible);
    EXPECT_FLOAT_EQ(joystick->view().radius, kRadius);
}

}  // namespace
}  // namespace qm
