#include "engine/runtime/input_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input_map.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/runtime/input_script.h"
#include "support/test_world.h"

namespace qm {
namespace {

const char* kRecorderAxes = R"([
  {"name": "MoveRL", "bindings": [{"key": "d", "negative": "a"}, {"stick": "leftx"}]},
  {"name": "MoveUD", "deadZone": 0.2, "bindings": [{"key": "w", "negative": "s"}, {"stick": "lefty", "invert": true}]},
  {"name": "Jump", "bindings": [{"key": "space"}, {"button": "a"}]}
])";

std::unique_ptr<World> worldWithJoystick() {
    WorldOptions o;
    o.project.inputAxes = nlohmann::json::parse(kRecorderAxes);
    auto world = test::makeWorld(std::move(o));
    world->createObject("Joystick").addComponent<OnScreenJoystick>();
    return world;
}

std::string edges(const ControlState& c) {
    return std::string(c.held ? "H" : "-") + (c.down ? "D" : "-") + (c.up ? "U" : "-");
}

// Everything the game can read of a frame's input.
std::string observe(World& world) {
    const InputMap& input = InputMap::of(world);
    const DeviceState& d = input.frameDevices();
    std::ostringstream out;
    for (const InputAxis& a : input.axes()) {
        ControlState c{input.getButton(a.name), input.getButtonDown(a.name), input.getButtonUp(a.name)};
        out << a.name << '=' << input.getAxis(a.name) << edges(c) << ' ';
    }
    for (const char* key : {"space", "d", "w", "escape", "q"}) out << key << edges(d.key(key)) << ' ';
    out << "mouse(" << d.mousePosition().x << ',' << d.mousePosition().y << ')' << edges(d.mouseButton("left"));
    for (OnScreenJoystick* j : world.findObjectsOfType<OnScreenJoystick>())
        out << " joystick(" << j->vector().x << ',' << j->vector().y << ')';
    out << (d.focused() ? " focused" : " unfocused") << (d.focusLost() ? " lost" : "");
    return out.str();
}

using Drive = std::function<void(DeviceState&)>;

// Plays `frames` of device input in one world while recording it, then the recording in a
// fresh world with no devices; both must read the same input every frame.
void expectReplaysAsPlayed(const std::vector<Drive>& frames, std::string* script = nullptr) {
    auto played = worldWithJoystick();
    InputRecorder recorder;
    World& w = *played;
    w.addFrameStartListener([&] {
        if (w.time().frameCount() > 0) recorder.captureFrame(w, w.time().frameCount() - 1);
    });
    std::vector<std::string> seen;
    for (const Drive& drive : frames) {
        drive(InputMap::of(w).devices());
        test::stepFrames(w, 1);
        seen.push_back(observe(w));
    }
    recorder.captureFrame(w, w.time().frameCount() - 1);
    EXPECT_EQ(recorder.frames(), static_cast<std::int64_t>(frames.size()));

    InputScript replay;
    std::string error;
    ASSERT_TRUE(replay.loadJson(nlohmann::json::parse(recorder.scriptText()), "recording", test::testHooks(), error))
        << error << "\n" << recorder.scriptText();
    auto again = worldWithJoystick();
    World& r = *again;
    r.addFrameStartListener([&] { replay.applyFrame(r, r.time().frameCount(), test::testHooks()); });
    for (std::size_t f = 0; f < frames.size(); ++f) {
        test::stepFrames(r, 1);
        EXPECT_EQ(observe(r), seen[f]) << "frame " << f << "\n" << recorder.scriptText();
    }
    if (script) *script = recorder.scriptText();
}

TEST(InputRecorderTest, KeysPadsMouseTouchDragsAndFocusReplayAsPlayedFrameByFrame) {
    std::vector<Drive> frames = {
        [](DeviceState&) {},
        [](DeviceState& d) { d.setKey("d", true); },
        [](DeviceState& d) {
            d.connectPad(0);
            d.setPadAxis(0, "leftx", -0.4f);  // the key still wins
        },
        [](DeviceState& d) { d.setKey("d", false); },  // now the stick alone: a fraction
        [](DeviceState& d) {                            // a tap inside one frame
            d.setKey("space", true);
            d.setKey("space", false);
        },
        [](DeviceState& d) { d.setPadButton(0, "a", true); },  // jump held on the pad
        [](DeviceState& d) { d.setKey("space", true); },       // a second binding: no new press
        [](DeviceState& d) {
            d.setPadButton(0, "a", false);
            d.setKey("space", false);
            d.setPadAxis(0, "leftx", 0.0f);
        },
        [](DeviceState& d) {  // a finger drags the joystick (touches are not recorded: its vector is)
            d.touchBegan(7, {170.0f, 560.0f});
            d.setMousePosition({900.0f, 100.0f});
            d.setMouseButton("left", true);
        },
        [](DeviceState& d) { d.touchMoved(7, {230.0f, 520.0f}); },
        [](DeviceState& d) {
            d.touchEnded(7, {230.0f, 520.0f});
            d.setMouseButton("left", false);
            d.setKey("w", true);
            d.setKey("escape", true);
        },
        [](DeviceState& d) {  // escape let go and pressed again in one frame
            d.setKey("escape", false);
            d.setKey("escape", true);
        },
        [](DeviceState& d) {  // the window loses the focus, as the window layer reports it
            d.releaseKeys();
            d.setFocused(false);
        },
        [](DeviceState&) {},
        [](DeviceState& d) {
            d.setFocused(true);
            d.setKey("q", true);
        },
        [](DeviceState& d) {  // lost and back inside one frame
            d.setFocused(false);
            d.setFocused(true);
            d.setKey("q", false);
        },
        [](DeviceState&) {},
    };
    expectReplaysAsPlayed(frames);
}

TEST(InputRecorderTest, WritesOnlyChangesAndBothEdgesOfATap) {
    std::string script;
    std::vector<Drive> frames(6, [](DeviceState&) {});
    frames[2] = [](DeviceState& d) {
        d.setKey("space", true);
        d.setKey("space", false);
    };
    expectReplaysAsPlayed(frames, &script);
    const nlohmann::json events = nlohmann::json::parse(script)["events"];
    // The key's and the axis' press and release, all in frame 2, and the axis value of a
    // button axis stays 0 (it was not held when sampled).
    ASSERT_EQ(events.size(), 4u) << script;
    for (const auto& e : events) EXPECT_EQ(e["frame"], 2) << script;
    EXPECT_EQ(events[0], nlohmann::json::parse(R"({"frame": 2, "key": "space", "down": true})"));
    EXPECT_EQ(events[1], nlohmann::json::parse(R"({"frame": 2, "key": "space", "down": false})"));
    EXPECT_EQ(events[2], nlohmann::json::parse(R"({"frame": 2, "button": "Jump", "down": true})"));
    EXPECT_EQ(events[3], nlohmann::json::parse(R"({"frame": 2, "button": "Jump", "down": false})"));
}

TEST(InputRecorderTest, PointerPositionsOfAnotherWindowSizeAreWrittenFor1280By720) {
    auto played = worldWithJoystick();
    DeviceState& d = InputMap::of(*played).devices();
    d.setScreenSize({640.0f, 360.0f});
    d.setMousePosition({320.0f, 90.0f});
    test::stepFrames(*played, 1);
    InputRecorder recorder;
    recorder.captureFrame(*played, 0);
    EXPECT_EQ(nlohmann::json::parse(recorder.scriptText())["events"][0],
              nlohmann::json::parse(R"({"frame": 0, "pointer": [640, 180]})"));
}

}  // namespace
}  // namespace qm
