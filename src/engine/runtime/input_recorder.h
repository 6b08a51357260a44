#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace qm {

class World;
struct ControlState;

// Writes what a session's input did as an input script that `sim --input` and `--replay`
// accept. Once per frame, after the frame's input was sampled, it compares what the game saw
// with what the script written so far gives, and adds the events that make them equal:
// - every axis of the input-mapping facility: "axis" for its value, "button" for held and
//   its edges (so gamepads and rebound keys replay as what they did, not as devices);
// - every keyboard key ("key"), which menus and dialogs read by name;
// - the mouse as "pointer" (window pixels of a 1280 x 720 window) with its left button;
// - the on-screen joystick's vector ("joystick") from the first drag on, since only a
//   script's vector can stand in for a drag;
// - the window's focus ("focus").
// A press and release inside one frame are written as both, so a tap is kept. Touches are
// not recorded. Events that change nothing are left out.
class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();

    // Records frame `frame` (from 0, one call per frame in order). Call it once the frame's
    // sample is final: at the start of the next frame, and after the last one.
    void captureFrame(World& world, std::int64_t frame);

    // {"events": [...]}, one event a line.
    std::string scriptText() const;
    // False with `error` naming the file when it cannot be written completely.
    bool save(const std::filesystem::path& file, std::string& error) const;
    std::size_t eventCount() const { return events_.size(); }
    // Frames captured so far.
    std::int64_t frames() const { return frames_; }

private:
    using HeldMap = std::map<std::string, bool, std::less<>>;

    // The presses and releases that take a control from `held` to `now` with its edges.
    static std::vector<bool> transitions(bool held, const ControlState& now);
    void captureAxes(World& world, std::int64_t frame);
    void captureKeys(World& world, std::int64_t frame);
    void capturePointer(World& world, std::int64_t frame);
    void captureJoystick(World& world, std::int64_t frame);
    void captureFocus(World& world, std::int64_t frame);

    std::vector<std::string> events_;
    std::int64_t frames_ = 0;
    std::map<std::string, float, std::less<>> axes_;
    HeldMap buttons_;
    HeldMap keys_;
    Vec2 pointer_{};
    bool mouseHeld_ = false;
    bool joystickScripted_ = false;
    bool joystickWritten_ = false;
    Vec2 joystick_{};
    bool focused_ = true;
};

}  // namespace qm
