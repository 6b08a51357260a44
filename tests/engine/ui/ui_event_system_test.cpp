/*
 * Drives UIs built from JSON through the pointer, keys and direct calls, and checks where the
 * focus goes and what the controls call. Each test builds its own UiWorld with a "Log" object and
 * one canvas. The helpers set the device state and run frames; the event system turns that into
 * focus changes and operations, which CallLog writes down as text. The log is not cleared within a
 * world, so an expected list covers everything since that world was built. At 1280 x 720 the
 * canvas scale is 1, so a canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_drag_area.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_test_support.h"

namespace qm {
namespace {

using nlohmann::json;

// Window pixels of a canvas point (origin at the centre of the 1280 x 720 screen, y up).
Vec2 px(float x, float y) { return {640 + x, 360 - y}; }

// A covers x -300 to -100 and B 100 to 300, both y -40 to 40, so (0, 200) is over neither. The
// arguments 1 and 2 tell in the log which button was clicked.
struct PointerTest : ::testing::Test {
    test::UiWorld ui{json::array({test::logObject(),
                                  test::canvas({test::button("A", {-200, 0}, {200, 80}, "count", "1"),
                                                test::button("B", {200, 0}, {200, 80}, "count", "2")})})};
    std::vector<std::string>& calls() { return ui.get<test::CallLog>("Log").calls; }
    void press(Vec2 p) { ui.pointer(p.x, p.y, true); }
    void release(Vec2 p) { ui.pointer(p.x, p.y, false); }
};

TEST_F(PointerTest, AClickIsAPressAndReleaseOverTheSameControl) {
    press(px(-200, 0));
    EXPECT_TRUE(calls().empty());
    // Twenty to the right of the press and ten above it, still inside A: the release must hit the
    // same control, not the same pixel.
    release(px(-180, 10));
    EXPECT_EQ(calls(), (std::vector<std::string>{"count 1"}));
    // Pressing focuses the control.
    EXPECT_EQ(UiEventSystem::current(*ui.world)->selectedPath(), "Canvas/A");

    // Pressed on A and released on B, neither is called: the count stays at the one click from
    // above.
    press(px(-200, 0));
    release(px(200, 0));  // let go over the other button
    press(px(0, 200));    // nothing there
    release(px(0, 200));
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(PointerTest, UnusableControlsIgnoreThePointer) {
    auto& a = ui.get<UiButton>("Canvas/A");
    // Each obstacle is put back before the next is tried, so every click meets a single reason for
    // being ignored: the control's own flag, the disabled component, then a group on the parent,
    // which reaches the controls below it.
    a.interactable = false;
    ui.click(px(-200, 0).x, px(-200, 0).y);
    a.interactable = true;
    a.setEnabled(false);
    ui.click(px(-200, 0).x, px(-200, 0).y);
    a.setEnabled(true);
    ui.find("Canvas").addComponent<UiGroup>().interactable = false;
    ui.click(px(-200, 0).x, px(-200, 0).y);
    EXPECT_TRUE(calls().empty());
}

// Cover comes after Under among the children, so it lies on top. It has an image and no control,
// yet it swallows the click until a group with blocksRaycasts off lets the pointer pass to Under.
TEST(UiPointerTest, TheTopmostGraphicCatchesThePointerUnlessItLetsItThrough) {
    test::UiWorld ui(json::array(
        {test::logObject(),
         test::canvas({test::button("Under", {0, 0}, {300, 100}),
                       {{"name", "Cover"},
                        {"components", {{{"type", "UiRect"}, {"sizeDelta", {400, 400}}}, {{"type", "UiImage"}}}}}})}));
    ui.click(640, 360);
    EXPECT_TRUE(ui.get<test::CallLog>("Log").calls.empty());
    ui.find("Canvas/Cover").addComponent<UiGroup>().blocksRaycasts = false;
    ui.click(640, 360);
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls.size(), 1u);
}

struct NavigationTest : ::testing::Test {
    // A B C
    // D   E
    test::UiWorld ui{json::array({test::logObject(),
                                  test::canvas({test::button("A", {-300, 100}, {200, 60}, "named", "A"),
                                                test::button("B", {0, 100}, {200, 60}, "named", "B"),
                                                test::button("C", {300, 100}, {200, 60}, "named", "C"),
                                                test::button("D", {-300, -100}, {200, 60}, "named", "D"),
                                                test::button("E", {300, -100}, {200, 60}, "named", "E")})})};
    // Relies on the event system that test::canvas puts into the scene.
    UiEventSystem& events() { return *UiEventSystem::current(*ui.world); }
    std::string focus() { return events().selectedPath(); }
    void select(const char* path) { events().setSelectedGameObject(&ui.find(path)); }
};

TEST_F(NavigationTest, PushesReachTheNearestUsableControlThatWay) {
    select("Canvas/A");
    struct Step {
        UiMove move;
        const char* expected;
    };
    // The steps run on from one another. Nothing lies to the right of C, so the third push leaves
    // the focus there. From E, Left goes to D, 600 away in the same row, and not to B, though B is
    // only about 361 away on the diagonal: direction counts as well as distance.
    const Step steps[] = {{UiMove::Right, "Canvas/B"}, {UiMove::Right, "Canvas/C"}, {UiMove::Right, "Canvas/C"},
                          {UiMove::Down, "Canvas/E"},  {UiMove::Left, "Canvas/D"},  {UiMove::Up, "Canvas/A"}};
    for (const Step& s : steps) {
        events().move(s.move);
        EXPECT_EQ(focus(), s.expected);
    }
    // A control that cannot be used is passed over.
    ui.get<UiButton>("Canvas/B").interactable = false;
    // The last step left the focus on A, so this push would reach B if B were usable.
    events().move(UiMove::Right);
    EXPECT_EQ(focus(), "Canvas/C");
}

TEST_F(NavigationTest, ExplicitAndNoNavigation) {
    auto& a = ui.get<UiButton>("Canvas/A");
    a.navigation = UiNavigation::Explicit;
    // Explicit replaces the search by position: Right skips the nearer B for the linked E, and
    // Down does not reach D, straight below A, because no link is set that way.
    a.selectOnRight = &ui.find("Canvas/E");
    select("Canvas/A");
    events().move(UiMove::Right);
    EXPECT_EQ(focus(), "Canvas/E");
    select("Canvas/A");
    events().move(UiMove::Down);  // not set: stays
    EXPECT_EQ(focus(), "Canvas/A");
    // None stops moves away from B, although A lies directly to its left; selecting B from code
    // still works.
    ui.get<UiButton>("Canvas/B").navigation = UiNavigation::None;
    select("Canvas/B");
    events().move(UiMove::Left);
    EXPECT_EQ(focus(), "Canvas/B");
}

TEST_F(NavigationTest, AxesMoveAndRepeatWhileHeldAndSubmitPresses) {
    select("Canvas/A");
    ui.devices().setKey("right", true);
    ui.frame();
    EXPECT_EQ(focus(), "Canvas/B");  // at once
    // Counted from the first move, 28 frames are 28/60 = 0.467 s and 3 more make 31/60 = 0.517 s,
    // so the half second falls between the two checks. Another frame length in UiWorld::frame
    // would shift both.
    ui.frame(28);
    EXPECT_EQ(focus(), "Canvas/B");  // the repeat waits half a second
    ui.frame(3);
    EXPECT_EQ(focus(), "Canvas/C");
    ui.devices().setKey("right", false);
    ui.frame();
    ui.key("return");
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls, (std::vector<std::string>{"named C"}));

    // With navigation events on, Left would go to B and Return would add another entry; now both
    // keys must leave focus and log as they were.
    events().sendNavigationEvents = false;
    ui.key("left");
    ui.key("return");
    EXPECT_EQ(focus(), "Canvas/C");
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls.size(), 1u);
}

TEST(UiSliderTest, PointerAndKeysSetTheValueAndEveryChangeIsReported) {
    json call = {{"target", {{"ref", "Log"}}}, {"function", "level"}};
    test::UiWorld ui(json::array(
        {test::logObject(),
         test::canvas({{{"name", "Slider"},
                        {"components",
                         {{{"type", "UiRect"}, {"sizeDelta", {400, 40}}},
                          {{"type", "UiImage"}},
                          {{"type", "UiSlider"}, {"value", 0.5}, {"onValueChanged", {call}}}}}}})}));
    auto& slider = ui.get<UiSlider>("Canvas/Slider");
    auto& calls = ui.get<test::CallLog>("Log").calls;
    // The slider is 400 wide about x = 640, so it runs from 440 to 840: a pointer at 540 gives
    // (540 - 440) / 400 = 0.25, one at 740 gives 0.75, and one at 1540 is held at 1.
    ui.pointer(640 - 100, 360, true);  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    ui.pointer(640 + 100, 360, true);  // dragged on
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    ui.pointer(640 + 900, 360, true);  // past the end: clamped
    ui.pointer(640 + 900, 360, false);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    // The press has already given the slider the focus, so the move reaches it and takes 0.1 off
    // the value.
    UiEventSystem::current(*ui.world)->move(UiMove::Left);
    EXPECT_FLOAT_EQ(slider.value(), 0.9f);
    // Four changes, four entries: the release at the end point changes nothing and adds none, and
    // the starting value 0.5 from the scene is not reported. The six decimals come from
    // std::to_string.
    EXPECT_EQ(calls, (std::vector<std::string>{"level 0.250000", "level 0.750000", "level 1.000000", "level 0.900000"}));
    slider.wholeNumbers = true;
    // The range is widened before the value is set, or 3.6 would be held at the old maximum of 1
    // and the rounding would not show.
    slider.maxValue = 10;
    slider.setValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
}

TEST(UiToggleTest, AClickFlipsItAndReportsTheState) {
    json call = {{"target", {{"ref", "Log"}}}, {"function", "flag"}};
    test::UiWorld ui(json::array(
        {test::logObject(),
         test::canvas({{{"name", "Toggle"},
                        {"components",
                         {{{"type", "UiRect"}, {"sizeDelta", {80, 80}}},
                          {{"type", "UiImage"}},
                          {{"type", "UiToggle"}, {"checkmark", {{"ref", "Canvas/Toggle/Mark"}}}, {"onValueChanged", {call}}}}},
                        {"children", {{{"name", "Mark"}}}}}})}));
    // The toggle starts off and has hidden its mark by now. The lookup must reach inactive objects
    // too, or find() would throw here.
    EXPECT_FALSE(ui.find("Canvas/Toggle/Mark").activeSelf());
    ui.click(640, 360);
    EXPECT_TRUE(ui.get<UiToggle>("Canvas/Toggle").isOn());
    EXPECT_TRUE(ui.find("Canvas/Toggle/Mark").activeSelf());
    ui.click(640, 360);
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls, (std::vector<std::string>{"flag on", "flag off"}));
}

TEST(UiDragAreaTest, GetsTheHorizontalMovementOfADragStartedOnIt) {
    json call = {{"target", {{"ref", "Log"}}}, {"function", "level"}};
    test::UiWorld ui(json::array(
        {test::logObject(),
         test::canvas({{{"name", "Row"},
                        {"components", {{{"type", "UiDragArea"}, {"onDrag", {call}}}}},
                        {"children",
                         {{{"name", "Card"},
                           {"components", {{{"type", "UiRect"}, {"sizeDelta", {200, 200}}}, {{"type", "UiImage"}}}}}}}}})}));
    // Row has neither a box nor an image: the press hits its child Card, and the drag is passed up
    // to the UiDragArea. Going from x 640 to 600 is reported as -40, the 20 pixels down are left
    // out, and the move to 650 that comes with the release is not reported.
    ui.pointer(640, 360, true);
    ui.pointer(600, 380, true);
    ui.pointer(650, 380, false);
    ui.pointer(700, 380, false);  // released: no more drags
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls, (std::vector<std::string>{"level -40.000000"}));
}

TEST(UiCallTest, ArgumentsAreConvertedOrTheCallIsRefused) {
    struct Case {
        const char* function;
        const char* argument;
        const char* expected;  // nullptr: refused with an error
    };
    // The scene holds every argument as text, which is converted to the operation's parameter
    // type: 3.5 is no int, x no float and yes no bool. The last case names an operation that
    // CallLog does not register.
    const Case cases[] = {{"count", "3", "count 3"},      {"count", "3.5", nullptr}, {"level", "0.5", "level 0.500000"},
                          {"level", "x", nullptr},         {"flag", "true", "flag on"}, {"flag", "yes", nullptr},
                          {"named", "Volume", "named Volume"}, {"missing", "", nullptr}};
    for (const Case& c : cases) {
        // A new world per case keeps the log to one call. A wrong argument is no load problem, for
        // which this constructor would throw; it is refused when the button is clicked.
        test::UiWorld ui(json::array({test::logObject(), test::canvas({test::button("B", {0, 0}, {100, 100}, c.function,
                                                                                   c.argument)})}));
        // Started after loading, so it captures what the click logs.
        LogCapture log;
        ui.get<UiButton>("Canvas/B").click();
        const auto& calls = ui.get<test::CallLog>("Log").calls;
        if (c.expected) {
            EXPECT_EQ(calls, (std::vector<std::string>{c.expected})) << c.function << " " << c.argument;
        } else {
            EXPECT_TRUE(calls.empty()) << c.function << " " << c.argument;
            EXPECT_TRUE(log.containsPrefix(LogLevel::Error, "Canvas/B: call " + std::string(c.function)))
                << c.function << " " << c.argument;
        }
    }
}

TEST(UiButtonTest, PressAndReleaseCallsForAHeldButton) {
    json press = {{"target", {{"ref", "Log"}}}, {"function", "named"}, {"argument", "down"}};
    json release = {{"target", {{"ref", "Log"}}}, {"function", "named"}, {"argument", "up"}};
    test::UiWorld ui(json::array({test::logObject(),
                                  test::canvas({{{"name", "Jump"},
                                                 {"components",
                                                  {{{"type", "UiRect"}, {"sizeDelta", {100, 100}}},
                                                   {{"type", "UiImage"}},
                                                   {{"type", "UiButton"}, {"onPress", {press}}, {"onRelease", {release}}}}}}})}));
    ui.pointer(640, 360, true);
    // A further frame with the button held must not call onPress again. The control spans 590 to
    // 690 by 310 to 410, so the release below is well outside it and still calls onRelease, which
    // a click would not survive.
    ui.pointer(640, 360, true);
    ui.pointer(900, 100, false);  // released anywhere
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls, (std::vector<std::string>{"named down", "named up"}));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A 200-high box showing a list of ten 50-high buttons "0".."9".
struct ScrollTest : ::testing::Test {
    test::UiWorld ui{[] {
        json rows = json::array();
        for (int i = 0; i < 10; ++i) {
            // Row i has its centre 25 + 50 * i below the top of Rows and fills 50 * i to 50 * i +
            // 50: row 5 lies from 250 to 300.
            json b = test::button(std::to_string(i), {0, -25 - 50 * i}, {300, 50}, "count", std::to_string(i));
            // Relies on button() putting the UiRect first among the components. Anchored to the
            // top centre, the positions count from the top of Rows and not from its middle.
            b["components"][0]["anchorMin"] = {0.5, 1};
            b["components"][0]["anchorMax"] = {0.5, 1};
            rows.push_back(b);
        }
        // Rows takes the width of List and hangs from its top edge through anchors and pivot. The
        // scroll view finds it by path, so renaming either object breaks the reference.
        json list = {{"name", "List"},
                     {"components", {{{"type", "UiRect"}, {"sizeDelta", {300, 200}}},
                                     {{"type", "UiMask"}},
                                     {{"type", "UiScrollView"}, {"content", {{"ref", "Canvas/List/Rows"}}}}}},
                     {"children", {{{"name", "Rows"},
                                    {"components", {{{"type", "UiRect"}, {"anchorMin", {0, 1}}, {"anchorMax", {1, 1}},
                                                     {"pivot", {0.5, 1}}, {"sizeDelta", {0, 500}}}}},
                                    {"children", rows}}}}};
        return json::array({test::logObject(), test::canvas({list})});
    }()};
    UiScrollView& list() { return ui.get<UiScrollView>("Canvas/List"); }
    UiEventSystem& events() { return *UiEventSystem::current(*ui.world); }
};

TEST_F(ScrollTest, TheListFollowsTheFocusTheWheelAndDragsAndHidesWhatIsOutside) {
    // 500 of content less the 200 of the box leaves 300 to scroll.
    EXPECT_FLOAT_EQ(list().maxOffset(), 300.0f);
    // Row 5 lies below the box: neither drawn there nor clickable.
    EXPECT_EQ(events().raycast({640, 360 + 100 + 100}, {1280, 720}), nullptr);
    events().setSelectedGameObject(&ui.find("Canvas/List/Rows/0"));
    ui.frame();
    for (int i = 0; i < 5; ++i) events().move(UiMove::Down);
    ui.frame();
    EXPECT_EQ(events().selectedPath(), "Canvas/List/Rows/5");
    // 300 - 200 = 100 would just show row 5; a margin of 8 beyond it gives 108.
    EXPECT_FLOAT_EQ(list().offset(), 108.0f);  // row 5's bottom (300 down) at the box's bottom, less the margin
    // The box covers window y 260 to 460, so y = 430 is 170 below its top and 170 + 108 = 278 down
    // the content, within row 5.
    ui.click(640, 360 + 100 - 30);  // the lowest row in view is now row 5
    EXPECT_EQ(ui.get<test::CallLog>("Log").calls, (std::vector<std::string>{"count 5"}));

    ui.devices().setMousePosition({640, 360});
    ui.devices().addWheel(-10.0f);
    ui.frame();
    EXPECT_FLOAT_EQ(list().offset(), 300.0f);  // held at the end
    ui.pointer(640, 380, true);
    ui.pointer(640, 320, true);  // dragged up: on towards the end, where it is held
    ui.pointer(640, 320, false);
    EXPECT_FLOAT_EQ(list().offset(), 300.0f);
    // Dragging down by 400 - 320 = 80 takes as much off the offset: 300 - 80 = 220. The press
    // lands on a row's button, and the list scrolls all the same.
    ui.pointer(640, 320, true);
    ui.pointer(640, 400, true);
    ui.pointer(640, 400, false);
    EXPECT_FLOAT_EQ(list().offset(), 220.0f);
}

}  // namespace
}  // namespace qm
