/*
 * Drives the input facility through simulated frames and checks what game code reads back. A
 * typical test writes raw key, pad or script state, steps the world so that the state is sampled,
 * and then queries axes by name. Other tests cover the JSON side: reading axis definitions, naming
 * bad entries by path, and keeping rebindings in a settings store that a second world picks up.
 */
#include "engine/input/input_map.h"

#include <gtest/gtest.h>

#include "engine/data/data_problems.h"
#include "engine/log/log_capture.h"
#include "engine/runtime/input_script.h"
#include "engine/settings/settings_store.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace qm {
namespace {

// Order matters: tests reach Jump as axes()[2], with space and the pad button as its bindings 0
// and 1. MoveRL states no deadZone and so shows the default.
const char* kAxes = R"([
  {"name": "MoveRL", "bindings": [{"key": "d", "negative": "a"}, {"stick": "leftx"}]},
  {"name": "MoveUD", "deadZone": 0.2, "bindings": [{"key": "w", "negative": "s"}, {"stick": "lefty", "invert": true}]},
  {"name": "Jump", "bindings": [{"key": "space"}, {"button": "a"}]}
])";

WorldOptions optionsWithAxes(SettingsStore* settings = nullptr) {
    WorldOptions o;
    o.project.inputAxes = nlohmann::json::parse(kAxes);
    // The world goes on using this pointer after it is built, so a store passed in has to outlive
    // the world.
    o.settings = settings;
    return o;
}

class InputMapTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, and the two references below are reached through
    // world, so world has to come first.
    std::unique_ptr<World> world = test::makeWorld(optionsWithAxes());
    InputMap& input = InputMap::of(*world);
    DeviceState& devices = input.devices();

    void frame() { test::stepFrames(*world, 1); }
    struct Edges {
        bool held, down, up;
        bool operator==(const Edges&) const = default;
    };
    Edges jump() const { return {input.getButton("Jump"), input.getButtonDown("Jump"), input.getButtonUp("Jump")}; }
};

TEST_F(InputMapTest, ButtonEdgesLastExactlyOneFrame) {
    devices.setKey("space", true);
    frame();
    EXPECT_EQ(jump(), (Edges{true, true, false}));
    frame();
    EXPECT_EQ(jump(), (Edges{true, false, false}));
    devices.setKey("space", false);
    frame();
    EXPECT_EQ(jump(), (Edges{false, false, true}));
    frame();
    EXPECT_EQ(jump(), (Edges{false, false, false}));
}

TEST_F(InputMapTest, TapBetweenTwoFramesIsBothPressAndRelease) {
    devices.setKey("space", true);
    devices.setKey("space", false);
    // Both events fall before one sample, and the key is already up by then. Comparing held states
    // of successive frames would miss the tap, so the edges cannot come from that comparison
    // alone.
    frame();
    EXPECT_EQ(jump(), (Edges{false, true, true}));
    frame();
    EXPECT_EQ(jump(), (Edges{false, false, false}));
}

// Edges belong to the axis, not to a single binding: held passes from space, to space and pad, to
// pad alone without a gap, so no further edge appears until the last control is released.
TEST_F(InputMapTest, SecondBindingOfAHeldAxisIsNoNewPress) {
    devices.setKey("space", true);
    frame();
    devices.setPadButton(0, "a", true);
    frame();
    EXPECT_EQ(jump(), (Edges{true, false, false}));
    devices.setKey("space", false);
    frame();
    EXPECT_EQ(jump(), (Edges{true, false, false})) << "the pad still holds it";
    devices.setPadButton(0, "a", false);
    frame();
    EXPECT_EQ(jump(), (Edges{false, false, true}));
}

TEST_F(InputMapTest, AxisValuesFromKeysAndSticks) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        float leftx, lefty;
        float moveRL, moveUD;
    };
    // A stick at 0.6 with a dead zone of 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so the value
    // grows from 0 at the edge of the zone instead of jumping. In the last row the key gives 1 and
    // the stick -0.5; the larger magnitude wins, where a sum would give 0.5.
    const Case cases[] = {
        {"positive key", {"d"}, 0, 0, 1, 0},
        {"negative key", {"a", "s"}, 0, 0, -1, -1},
        {"both sides cancel", {"a", "d"}, 0, 0, 0, 0},
        {"stick inside the dead zone", {}, 0.15f, -0.19f, 0, 0},
        {"stick rescaled past the dead zone", {}, 0.6f, 0, 0.5f, 0},
        {"stick at full tilt", {}, -1, -1, -1, 1},
        {"inverted stick (SDL y is down)", {}, 0, 0.6f, 0, -0.5f},
        {"strongest binding wins", {"d"}, -0.6f, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& k : c.keys) devices.setKey(k, true);
        // The rows share one world. Both stick axes are overwritten in every row and the keys are
        // let go at its end, so nothing carries over into the next row's frame.
        devices.setPadAxis(0, "leftx", c.leftx);
        devices.setPadAxis(0, "lefty", c.lefty);
        frame();
        EXPECT_FLOAT_EQ(input.getAxis("MoveRL"), c.moveRL);
        EXPECT_FLOAT_EQ(input.getAxis("MoveUD"), c.moveUD);
        for (const auto& k : c.keys) devices.setKey(k, false);
    }
}

TEST_F(InputMapTest, SticksMoveAnAxisButNeverPressIt) {
    devices.setPadAxis(0, "leftx", 1.0f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("MoveRL"), 1.0f);
    EXPECT_FALSE(input.getButton("MoveRL"));
    EXPECT_FALSE(input.getButtonDown("MoveRL"));
}

TEST_F(InputMapTest, UnpluggedPadReleasesItsButtons) {
    devices.setPadButton(3, "a", true);
    frame();
    // The Jump binding names no pad, so pad 3 can press it. Losing the pad gives an ordinary
    // release edge, and the button does not stay stuck down.
    devices.disconnectPad(3);
    frame();
    EXPECT_EQ(jump(), (Edges{false, false, true}));
}

TEST_F(InputMapTest, UnknownNamesReadAsReleasedAndWarnOnce) {
    // Starts after the fixture has built its world, so the count covers just the two queries
    // below.
    LogCapture log;
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Fly"), 0.0f);
    EXPECT_FALSE(input.getButtonDown("Fly"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Input axis is not defined: Fly"));
}

TEST_F(InputMapTest, NamedKeysHaveTheirOwnEdges) {
    devices.setKey("escape", true);
    frame();
    EXPECT_TRUE(input.getKeyDown("escape"));
    devices.setKey("escape", false);
    frame();
    EXPECT_TRUE(input.getKeyUp("escape"));
    EXPECT_FALSE(input.getKey("escape"));
}

TEST_F(InputMapTest, LastPressedControlIsOfferedAsABindingForRebinding) {
    devices.setKey("j", true);
    frame();
    // The offer covers new presses of the latest frame: j is still held in the next step, yet
    // nothing is offered then.
    EXPECT_EQ(input.frameDevices().lastPressed(), (InputBinding{BindingKind::Key, "j", "", false}));
    devices.setPadAxis(1, "lefty", -0.3f);
    frame();
    EXPECT_FALSE(input.frameDevices().lastPressed()) << "a small push is no choice";
    devices.setPadAxis(1, "lefty", -0.8f);
    frame();
    // The push was negative, so the offered binding has invert set and the same push will read as
    // positive.
    EXPECT_EQ(input.frameDevices().lastPressed(), (InputBinding{BindingKind::GamepadStick, "lefty", "", true}));
    // Index 2 equals the current number of Jump bindings, so this appends a third. An index beyond
    // that, such as 5 in the rebinding test, is refused.
    ASSERT_TRUE(input.rebind("Jump", 2, *input.frameDevices().lastPressed()));
    EXPECT_EQ(input.axes()[2].bindings.size(), 3u);
}

TEST(InputMapDefaults, ProjectAxesLoadInOrderAndAnswerToTheUsualKeys) {
    DataProblems problems;
    WorldOptions options;
    options.project = ProjectSettings::load(std::filesystem::path(QM_CONTENT_DIR) / "project.json", problems);
    std::vector<InputAxis> parsed;
    readInputAxes(options.project.inputAxes, parsed, problems, "project.json");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.all().front().text();

    auto world = test::makeWorld(std::move(options));
    InputMap& input = InputMap::of(*world);
    // Adding, removing or reordering an axis in project.json breaks this comparison.
    const std::vector<std::string> expected{"MoveUD", "MoveRL", "Jump", "Jump1", "Crouch", "Sprint", "Dash",
                                            "ClimbRelease", "TeleportEnter", "Horizontal", "Vertical", "Submit",
                                            "Cancel", "CancelJoy"};
    EXPECT_EQ(input.axisNames(), expected);

    input.devices().setKey("space", true);
    input.devices().setKey("a", true);
    input.devices().setKey("up", true);
    test::stepFrames(*world, 1);
    EXPECT_TRUE(input.getButtonDown("Jump"));
    EXPECT_TRUE(input.getButtonDown("Submit"));
    EXPECT_TRUE(input.getButtonDown("Jump1"));
    EXPECT_FLOAT_EQ(input.getAxis("MoveRL"), -1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("MoveUD"), 1.0f);
}

TEST(InputMapRebinding, StoredAndRestoredByTheNextFacility) {
    test::TempDir dir;
    const auto file = dir.path() / SettingsStore::kFileName;
    {
        SettingsStore store(file);
        auto world = test::makeWorld(optionsWithAxes(&store));
        InputMap& input = InputMap::of(*world);
        ASSERT_TRUE(input.rebind("Jump", 0, {BindingKind::Key, "j", "", false}));
        EXPECT_FALSE(input.rebind("Jump", 5, {BindingKind::Key, "k", "", false}));
        // Saved while the world is still alive, so rebind must already have written the change to
        // the store.
        store.save();
    }
    SettingsStore store(file);
    store.load();
    auto world = test::makeWorld(optionsWithAxes(&store));
    InputMap& input = InputMap::of(*world);
    EXPECT_EQ(input.axes()[2].bindings[0], (InputBinding{BindingKind::Key, "j", "", false}));
    EXPECT_EQ(input.axes()[2].bindings[1], (InputBinding{BindingKind::GamepadButton, "a", "", false}));

    // Space stays held from here on but is no longer bound, so it neither presses Jump nor hides
    // the press of j.
    input.devices().setKey("space", true);
    test::stepFrames(*world, 1);
    EXPECT_FALSE(input.getButton("Jump"));
    input.devices().setKey("j", true);
    test::stepFrames(*world, 1);
    EXPECT_TRUE(input.getButtonDown("Jump"));

    input.loadDefaultAxes();
    // The stored entry has to go together with the live change, or the next world would load the
    // old rebinding again.
    EXPECT_FALSE(store.hasKey(InputMap::kBindingsKey));
    EXPECT_EQ(input.axes()[2].bindings[0].positive, "space");
}

TEST(InputMapRebinding, UnreadableStoredBindingsKeepTheDefaults) {
    test::TempDir dir;
    SettingsStore store(dir.path() / SettingsStore::kFileName);
    // Valid JSON with two bad values: a key given as a number and a binding list given as a
    // string. They cost one warning each, and Jump keeps space.
    store.setString(InputMap::kBindingsKey, R"({"Jump": [{"key": 3}], "MoveRL": "no"})");
    LogCapture log;
    auto world = test::makeWorld(optionsWithAxes(&store));
    EXPECT_EQ(InputMap::of(*world).axes()[2].bindings[0].positive, "space");
    EXPECT_EQ(log.count(LogLevel::Warning), 2);

    store.setString(InputMap::kBindingsKey, "{not json");
    auto second = test::makeWorld(optionsWithAxes(&store));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Stored input bindings are unreadable; using the default bindings"));
}

TEST(InputAxisJson, BadEntriesAreSkippedAndNamedByPath) {
    auto list = nlohmann::json::parse(R"([
      {"name": "Ok", "bindings": [{"key": "a"}]},
      {"bindings": []},
      {"name": "Two", "bindings": [{"key": "a", "stick": "leftx"}]},
      {"name": "Zone", "deadZone": 1.5, "bindings": []},
      {"name": "Side", "bindings": [{"stick": "leftx", "negative": "rightx"}]},
      {"name": "Ok", "bindings": []},
      {"name": "Typo", "bindings": [{"kye": "a"}]}
    ])");
    std::vector<InputAxis> axes;
    DataProblems problems;
    // False reports that something was refused; the good entry is still delivered in axes.
    EXPECT_FALSE(readInputAxes(list, axes, problems, "project.json"));
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].name, "Ok");
    std::vector<std::string> paths;
    for (const auto& p : problems.all()) paths.push_back(p.path);
    // One path per refused entry, by its index in the list: no name, two kinds in one binding, a
    // dead zone of 1.5, a stick with a negative side, a repeated name, an unknown member. Of the
    // two entries named Ok the first stays.
    EXPECT_EQ(paths, (std::vector<std::string>{"/inputAxes/1/name", "/inputAxes/2/bindings/0", "/inputAxes/3/deadZone",
                                               "/inputAxes/4/bindings/0", "/inputAxes/5/name", "/inputAxes/6/bindings/0"}));
}

TEST(InputAxisJson, BindingsSurviveARoundTrip) {
    std::vector<InputBinding> bindings{{BindingKind::Key, "d", "a", false},
                                       {BindingKind::GamepadButton, "dpright", "dpleft", false},
                                       {BindingKind::GamepadStick, "lefty", "", true}};
    std::vector<InputBinding> back;
    std::string error;
    ASSERT_TRUE(readInputBindings(InputAxis::bindingsToJson(bindings), back, error)) << error;
    EXPECT_EQ(back, bindings);
}

// The headless runner's input script goes through the same facility.
TEST(InputMapScript, ScriptedAxesAndButtonsActLikeDevices) {
    auto world = test::makeWorld(optionsWithAxes());
    InputMap& input = InputMap::of(*world);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.loadJson(nlohmann::json::parse(R"({"events": [
        {"frame": 0, "axis": "MoveRL", "value": 0.5},
        {"frame": 1, "button": "Jump", "down": true},
        {"frame": 3, "button": "Jump", "down": false},
        {"frame": 3, "axis": "MoveRL", "value": 0}
    ]})"),
                                "script", test::testHooks(), error))
        << error;
    // Events are applied at frame start, so queries after the step already see them. The first
    // step has frame count 0, which is why the event for frame 0 shows in the first entry of seen.
    world->addFrameStartListener([&] { script.applyFrame(*world, world->time().frameCount(), test::testHooks()); });

    std::vector<std::string> seen;
    for (int f = 0; f < 5; ++f) {
        test::stepFrames(*world, 1);
        // The scripted 0.5 comes back unchanged ("0.500000" cut to three characters), whereas a
        // stick at 0.5 would be rescaled to (0.5 - 0.2) / 0.8 = 0.375.
        seen.push_back(std::to_string(input.getAxis("MoveRL")).substr(0, 3) + (input.getButtonDown("Jump") ? " down" : "") +
                       (input.getButton("Jump") ? " held" : "") + (input.getButtonUp("Jump") ? " up" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0.5", "0.5 down held", "0.5 held", "0.0 up", "0.0"}));

    // A scripted press and a device press of the same axis are one press.
    input.devices().setKey("space", true);
    input.setScriptedButton("Jump", true);
    test::stepFrames(*world, 1);
    EXPECT_TRUE(input.getButtonDown("Jump"));
    // Space still holds the axis, so ending the scripted press gives no release edge.
    input.setScriptedButton("Jump", false);
    test::stepFrames(*world, 1);
    EXPECT_FALSE(input.getButtonUp("Jump"));
}

}  // namespace
}  // namespace qm
