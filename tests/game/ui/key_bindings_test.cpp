/*
 * Checks key bindings at two levels: BindingSlots as functions on a list of input axes, and
 * KeyBindingsPage in a running menu. A row is an axis and a direction; together with a device and
 * a slot number it picks one control, written as text such as "key:d" and then turned into a name
 * to show. The page tests call listen() for a slot, feed it a key or a pad button, and read the
 * slot's text and the "inputBindings" setting.
 */
#include "game/ui/key_bindings_page.h"

#include <gtest/gtest.h>

#include "engine/data/data_problems.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "game/ui/binding_slots.h"
#include "game/ui/menu_run.h"

namespace qm {
namespace {

using qm::BindingKind;
using qm::InputAxis;
using qm::InputBinding;

// Returned by value, because the run and its world end with this function.
std::vector<InputAxis> projectAxes() {
    test::MenuRun run;
    return InputMap::of(run.world()).defaultAxes();
}

// Returns a copy, so a test can assign to it without changing the list. An unknown name throws and
// fails the test at once.
InputAxis axis(const std::vector<InputAxis>& axes, const std::string& name) {
    for (const auto& a : axes)
        if (a.name == name) return a;
    throw std::runtime_error("no axis " + name);
}

TEST(BindingSlotsTest, EveryInputHasALineAndMovementAxesOnePerDirection) {
    const auto rows = BindingSlots::Rows(projectAxes());
    EXPECT_EQ(rows.size(), 18u);
    // The row order matters to the tests below, which use fixed numbers: two movement axes take
    // rows 0 to 3, Jump is row 4 and Dash row 8.
    EXPECT_EQ(rows[0], (BindingRow{"MoveUD", 1}));
    EXPECT_EQ(rows[1], (BindingRow{"MoveUD", -1}));
    EXPECT_EQ(rows[4], (BindingRow{"Jump", 1}));
    EXPECT_EQ(BindingSlots::RowLabel(rows[3], true), "向左");
    EXPECT_EQ(BindingSlots::RowLabel(rows[3], false), "Move left");
}

TEST(BindingSlotsTest, SlotsReadTheDevicesBindingsInOrder) {
    const auto axes = projectAxes();
    const InputAxis rl = axis(axes, "MoveRL");
    struct Case {
        int side;
        BindingDevice device;
        int slot;
        const char* control;
        const char* name;
    };
    // Side 1 is the positive direction and -1 the negative. The slot counts only the bindings of
    // the chosen device, so slot 1 on the keyboard gives the arrow key and slot 1 on the gamepad
    // the D-pad.
    const Case cases[] = {{1, BindingDevice::Keyboard, 0, "key:d", "D"},
                          {-1, BindingDevice::Keyboard, 1, "key:left", "←"},
                          {1, BindingDevice::Gamepad, 0, "stick:leftx:+", "Left stick →"},
                          {-1, BindingDevice::Gamepad, 1, "button:dpleft", "D-pad ←"}};
    for (const Case& c : cases) {
        const std::string control = BindingSlots::SlotControl(rl, c.side, c.device, c.slot);
        EXPECT_EQ(control, c.control);
        EXPECT_EQ(BindingSlots::ControlName(control, false), c.name);
    }
    // Up on the left stick is SDL's negative y, which the axis inverts.
    EXPECT_EQ(BindingSlots::SlotControl(axis(axes, "MoveUD"), 1, BindingDevice::Gamepad, 0), "stick:lefty:-");
    EXPECT_EQ(BindingSlots::ControlName("stick:lefty:-", true), "左摇杆↑");
    // Jump has one key by default, so its second keyboard slot is empty and reads as a dash.
    EXPECT_EQ(BindingSlots::ControlName(BindingSlots::SlotControl(axis(axes, "Jump"), 1, BindingDevice::Keyboard, 1), false),
              "—");
    EXPECT_EQ(BindingSlots::ControlName("key:left shift", false), "Left Shift");
}

TEST(BindingSlotsTest, AssigningKeepsTheOtherSideAndTheOtherDevice) {
    const auto axes = projectAxes();
    InputAxis rl = axis(axes, "MoveRL");
    const InputBinding j{BindingKind::Key, "j", "", false};
    ASSERT_TRUE(BindingSlots::Assign(rl, -1, BindingDevice::Keyboard, 0, j));
    // One binding holds the keys of both directions: "d" for right stays, and only the left key
    // becomes "j".
    EXPECT_EQ(rl.bindings[0], (InputBinding{BindingKind::Key, "d", "j", false}));
    // A button where the stick was: that side only.
    ASSERT_TRUE(BindingSlots::Assign(rl, 1, BindingDevice::Gamepad, 0, {BindingKind::GamepadButton, "rightshoulder", "", false}));
    // Index 2 is the first gamepad binding, as the axis's two keyboard bindings come before it.
    EXPECT_EQ(rl.bindings[2], (InputBinding{BindingKind::GamepadButton, "rightshoulder", "", false}));
    // A stick pushed up (SDL's negative y) for "move up" reads up as up; pushed down for
    // "move down", likewise.
    InputAxis ud = axis(axes, "MoveUD");
    ASSERT_TRUE(BindingSlots::Assign(ud, 1, BindingDevice::Gamepad, 0, {BindingKind::GamepadStick, "righty", "", true}));
    EXPECT_EQ(ud.bindings[2], (InputBinding{BindingKind::GamepadStick, "righty", "", true}));
    ASSERT_TRUE(BindingSlots::Assign(ud, -1, BindingDevice::Gamepad, 0, {BindingKind::GamepadStick, "righty", "", false}));
    // The push down arrives as not inverted, since down is SDL's positive y. Bound to side -1 it
    // has to give a negative value, so it is stored inverted, the same binding as the push up for
    // side 1.
    EXPECT_EQ(ud.bindings[2], (InputBinding{BindingKind::GamepadStick, "righty", "", true}));
    // A second key where there was none is added; a key does not fit the gamepad.
    InputAxis jump = axis(axes, "Jump");
    ASSERT_TRUE(BindingSlots::Assign(jump, 1, BindingDevice::Keyboard, 1, j));
    // Jump began with two bindings, one for each device; the new key is the third.
    EXPECT_EQ(jump.bindings.size(), 3u);
    EXPECT_EQ(BindingSlots::SlotControl(jump, 1, BindingDevice::Keyboard, 1), "key:j");
    EXPECT_FALSE(BindingSlots::Assign(jump, 1, BindingDevice::Gamepad, 0, j));
}

TEST(BindingSlotsTest, OnlySharingTheDefaultsDoNotHaveIsAConflict) {
    const auto defaults = projectAxes();
    const auto rows = BindingSlots::Rows(defaults);
    // Space already serves both Jump and Submit in the defaults, yet comparing the defaults with
    // themselves reports nothing.
    for (const auto& c : BindingSlots::Conflicts(rows, defaults, defaults, BindingDevice::Keyboard)) EXPECT_TRUE(c.empty());
    auto axes = defaults;
    for (auto& a : axes)
        if (a.name == "Dash") BindingSlots::Assign(a, 1, BindingDevice::Keyboard, 0, {BindingKind::Key, "space", "", false});
    // Dash is the newcomer on space, so its row names both Jump and Submit. Its gamepad binding
    // was not touched and stays free of conflicts.
    const auto conflicts = BindingSlots::Conflicts(rows, axes, defaults, BindingDevice::Keyboard);
    std::vector<std::string> withDash;
    for (int r : conflicts[8]) withDash.push_back(rows[static_cast<std::size_t>(r)].axis);  // row 8: Dash
    EXPECT_EQ(withDash, (std::vector<std::string>{"Jump", "Submit"}));
    EXPECT_TRUE(BindingSlots::Conflicts(rows, axes, defaults, BindingDevice::Gamepad)[8].empty());
}

struct BindingsPageTest : ::testing::Test {
    test::MenuRun run;
    KeyBindingsPage* page = nullptr;

    BindingsPageTest() {
        run.pastSplash();
        run.menu().OpenPanelByName("Controll");
        run.menu().OpenPanelByName("Bindings");
        run.frames(20);
        page = &run.get<KeyBindingsPage>("Menu/Bindings");
    }
    // Row and slot are the same numbers that listen() takes: "4:1" is the second slot of row 4,
    // Jump.
    std::string slot(int row, int s) {
        return run.find("Menu/Bindings/Box/List/Rows/Row" + std::to_string(row) + "/Slot" + std::to_string(s))
            .getComponent<UiText>()
            ->text;
    }
};

TEST_F(BindingsPageTest, AChosenSlotTakesTheNextKeyAndKeepsItAfterARestart) {
    EXPECT_EQ(slot(4, 0), "Space");
    page->listen("4:1");
    EXPECT_EQ(slot(4, 1), "请按下按键…");
    // Menu navigation is off while a slot waits, or the chosen key would also move the selection.
    EXPECT_FALSE(UiEventSystem::current(run.world())->sendNavigationEvents);
    run.key("down");  // bound, not navigated
    EXPECT_FALSE(page->listening());
    EXPECT_EQ(slot(4, 1), "! ↓");  // "down" also moves down and crouches: shown as shared
    EXPECT_TRUE(UiEventSystem::current(run.world())->sendNavigationEvents);
    EXPECT_NE(run.settings().getString("inputBindings").find("\"down\""), std::string::npos);
    // The press that set the binding must not count as a jump, although "down" now belongs to
    // Jump.
    EXPECT_TRUE(InputMap::of(run.world()).getAxis("Jump") == 0.0f);

    page->listen("4:1");
    run.key("escape");  // leaves the slot as it was, and the page open
    EXPECT_EQ(slot(4, 1), "! ↓");
    EXPECT_EQ(run.panel(), "Bindings");

    // The same rows and slots now show the gamepad's controls, so "4:0" means Jump's first pad
    // button.
    page->switchDevice();
    EXPECT_EQ(slot(4, 0), "A");
    page->listen("4:0");
    run.key("j");  // a key is no gamepad control: still waiting
    EXPECT_TRUE(page->listening());
    // The slot is still waiting after the refused key, so the pad press completes it without
    // another listen().
    run.devices().connectPad(0);
    run.devices().setPadButton(0, "x", true);
    run.frames(1);
    EXPECT_EQ(slot(4, 0), "! X");  // X also dashes
    page->resetDefaults();
    EXPECT_EQ(slot(4, 0), "A");
    // The reset removes the stored setting altogether instead of saving a copy of the defaults.
    EXPECT_FALSE(run.settings().hasKey("inputBindings"));
}

}  // namespace
}  // namespace qm
