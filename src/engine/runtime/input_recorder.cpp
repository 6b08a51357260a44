/*
 * Turns each frame's sampled input into event lines by comparing it with the state remembered from
 * the frame before. The capture steps share one event list; each appends its lines, then stores
 * what it saw as the baseline for the next call. A skipped frame therefore loses its edges. Lines
 * are kept as finished text, so building or saving the script just joins them.
 */
#include "engine/runtime/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/active_list.h"
#include "engine/core/world.h"
#include "engine/input/control_state.h"
#include "engine/input/input_map.h"
#include "engine/input/on_screen_joystick.h"

namespace qm {

namespace {

// Scripts place the pointer in a 1280 x 720 window.
constexpr float kScriptWidth = 1280.0f;
constexpr float kScriptHeight = 720.0f;

// The first active joystick in the order the world runs them, read without sorting the list
// (its order is what the game sees, and a recording must not change it).
const OnScreenJoystick* firstJoystick(World& world) {
    const OnScreenJoystick* best = nullptr;
    for (const OnScreenJoystick* j : ActiveList<OnScreenJoystick>::of(world).items()) {
        const Component& c = *j;
        const Component* b = best;
        // Equal execution orders fall back to creation sequence: with orders 0 and 0 and sequences
        // 5 and 3, the second wins. An empty list leaves null.
        if (!b || c.executionOrder() < b->executionOrder() ||
            (c.executionOrder() == b->executionOrder() && c.creationSequence() < b->creationSequence()))
            best = j;
    }
    return best;
}

nlohmann::json vec(Vec2 v) { return {static_cast<double>(v.x), static_cast<double>(v.y)}; }

using Fields = std::initializer_list<std::pair<const char*, nlohmann::json>>;

// One event as a line, its keys in the order a person writes them: the frame, then the kind.
std::string eventText(std::int64_t frame, Fields fields) {
    // Built by hand because a JSON object would sort its keys. Key "a" going down in frame 12
    // gives {"frame": 12, "key": "a", "down": true}.
    std::string text = "{\"frame\": " + std::to_string(frame);
    for (const auto& [key, value] : fields) text += ", \"" + std::string(key) + "\": " + value.dump();
    return text + "}";
}

}  // namespace

InputRecorder::InputRecorder() = default;

InputRecorder::~InputRecorder() = default;

std::vector<bool> InputRecorder::transitions(bool held, const ControlState& now) {
    if (now.down && now.up) {
        // Both edges in one frame: a tap (from up) or a release and press again (from held).
        std::vector<bool> out = held ? std::vector<bool>{false, true} : std::vector<bool>{true, false};
        // The pair may end on the wrong level: from held, with both edges and the control now up,
        // {false, true} gains a final false.
        if (out.back() != now.held) out.push_back(now.held);
        return out;
    }
    if (now.down) return {true};
    if (now.up) return {false};
    // The level differs without an edge, as for a control already held at the first captured
    // frame: one event catches up.
    if (held != now.held) return {now.held};
    return {};
}

void InputRecorder::captureAxes(World& world, std::int64_t frame) {
    const InputMap& input = InputMap::of(world);
    for (const InputAxis& axis : input.axes()) {
        const std::string& name = axis.name;
        const float value = input.getAxis(name);
        auto known = axes_.find(name);
        // An axis not seen before counts as 0, so one at rest writes nothing. Values 0, 0.5, 0.5,
        // 0 give two events.
        const float before = known == axes_.end() ? 0.0f : known->second;
        if (value != before) {
            events_.push_back(eventText(frame, {{"axis", name}, {"value", static_cast<double>(value)}}));
            axes_[name] = value;
        }
        ControlState now;
        now.held = input.getButton(name);
        now.down = input.getButtonDown(name);
        now.up = input.getButtonUp(name);
        bool& held = buttons_[name];
        for (bool down : transitions(held, now)) events_.push_back(eventText(frame, {{"button", name}, {"down", down}}));
        held = now.held;
    }
}

void InputRecorder::captureKeys(World& world, std::int64_t frame) {
    for (const auto& [name, state] : InputMap::of(world).frameDevices().keys()) {
        bool& held = keys_[name];
        for (bool down : transitions(held, state)) events_.push_back(eventText(frame, {{"key", name}, {"down", down}}));
        held = state.held;
    }
}

void InputRecorder::capturePointer(World& world, std::int64_t frame) {
    const DeviceState& d = InputMap::of(world).frameDevices();
    Vec2 at = d.mousePosition();
    const Vec2 screen = d.screenSize();
    // (1280, 720) in a 2560 x 1440 window becomes (640, 360). Without a positive screen size the
    // position is kept, which avoids dividing by zero.
    if (screen.x > 0.0f && screen.y > 0.0f && (screen.x != kScriptWidth || screen.y != kScriptHeight))
        at = {at.x * kScriptWidth / screen.x, at.y * kScriptHeight / screen.y};
    const std::vector<bool> presses = transitions(mouseHeld_, d.mouseButton("left"));
    if (presses.empty() && at == pointer_) return;
    if (presses.empty()) events_.push_back(eventText(frame, {{"pointer", vec(at)}}));
    for (bool down : presses) events_.push_back(eventText(frame, {{"pointer", vec(at)}, {"down", down}}));
    pointer_ = at;
    mouseHeld_ = d.mouseButton("left").held;
}

void InputRecorder::captureJoystick(World& world, std::int64_t frame) {
    const OnScreenJoystick* joystick = firstJoystick(world);
    if (!joystick) return;
    // Until a drag, the joystick follows the movement axes, which are recorded already.
    joystickScripted_ = joystickScripted_ || joystick->engaged() || InputMap::of(world).scriptedJoystick().has_value();
    // The flag stays set once set, so the vector is still recorded after the drag ends.
    if (!joystickScripted_) return;
    const Vec2 v = joystick->vector();
    // The first vector is written even when it is (0, 0), which would otherwise equal the initial
    // value and be dropped.
    if (joystickWritten_ && v == joystick_) return;
    events_.push_back(eventText(frame, {{"joystick", vec(v)}}));
    joystick_ = v;
    joystickWritten_ = true;
}

void InputRecorder::captureFocus(World& world, std::int64_t frame) {
    const DeviceState& d = InputMap::of(world).frameDevices();
    // Focus lost and regained within one frame leaves the level unchanged, so comparing levels
    // alone would miss the loss.
    if (d.focusLost() && d.focused()) {
        events_.push_back(eventText(frame, {{"focus", false}}));
        events_.push_back(eventText(frame, {{"focus", true}}));
    } else if (d.focused() != focused_) {
        events_.push_back(eventText(frame, {{"focus", d.focused()}}));
    }
    focused_ = d.focused();
}

void InputRecorder::captureFrame(World& world, std::int64_t frame) {
    // This order is the order of the lines within a frame, and InputScript keeps it when it sorts
    // by frame.
    captureFocus(world, frame);
    captureKeys(world, frame);
    capturePointer(world, frame);
    captureAxes(world, frame);
    captureJoystick(world, frame);
    frames_ = frame + 1;
}

std::string InputRecorder::scriptText() const {
    std::string text = "{\"events\": [";
    // An empty recording gives {"events": []}, which still loads.
    for (std::size_t i = 0; i < events_.size(); ++i) text += (i ? ",\n  " : "\n  ") + events_[i];
    return text + (events_.empty() ? "]}\n" : "\n]}\n");
}

bool InputRecorder::save(const std::filesystem::path& file, std::string& error) const {
    errno = 0;
    std::ofstream out(file, std::ios::trunc);
    if (out) out << scriptText();
    // Closing flushes the buffer, so a full disk shows up here and not in the destructor, where it
    // would go unnoticed.
    if (out) out.close();
    if (!out) {
        error = "cannot write the recording " + file.string();
        if (errno != 0) error += ": " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace qm
