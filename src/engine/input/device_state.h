#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/control_state.h"
#include "engine/input/input_axis.h"
#include "engine/math/vec2.h"

namespace qm {

// One finger on the screen, in window pixels (origin top-left, y down).
struct TouchPoint {
    std::int64_t id = 0;
    Vec2 position;
    Vec2 startPosition;
    bool began = false;  // this frame
    bool ended = false;  // this frame; dropped when the frame ends
};

// The raw state of every input device, as the device layer (or a test) writes it: keys by
// lowercased SDL name, gamepad buttons and axes by SDL game-controller name per connected
// pad, the mouse, the touches and the screen size. Edges collect until endFrame(); the
// input-mapping facility takes a copy and ends the frame when it samples, so events
// delivered before a frame belong to that frame.
class DeviceState {
public:
    // --- keyboard ---
    void setKey(const std::string& name, bool down);
    const ControlState& key(std::string_view name) const;
    // Every key seen so far, by name (a recorder compares them frame by frame).
    const std::map<std::string, ControlState, std::less<>>& keys() const { return keys_; }
    // Lets go of every held key (the window lost the focus and will not see their key-ups).
    void releaseKeys();

    // --- gamepads (several may be connected; reads merge them) ---
    void connectPad(int pad);
    // Forgets the pad; its held buttons simply stop being held.
    void disconnectPad(int pad);
    void setPadButton(int pad, const std::string& name, bool down);
    // -1..1 (triggers 0..1); SDL's +y is down.
    void setPadAxis(int pad, const std::string& name, float value);
    ControlState padButton(std::string_view name) const;
    // The reading of largest magnitude over all pads.
    float padAxis(std::string_view name) const;
    int padCount() const { return static_cast<int>(pads_.size()); }

    // --- mouse (window pixels, origin top-left) ---
    void setMousePosition(Vec2 position);
    Vec2 mousePosition() const { return mouse_; }
    // "left", "middle", "right".
    void setMouseButton(const std::string& name, bool down);
    const ControlState& mouseButton(std::string_view name) const;
    // Wheel notches turned since the last sample, up positive.
    void addWheel(float notches) { wheel_ += notches; }
    float wheel() const { return wheel_; }

    // --- touch ---
    void touchBegan(std::int64_t id, Vec2 position);
    void touchMoved(std::int64_t id, Vec2 position);
    void touchEnded(std::int64_t id, Vec2 position);
    const std::vector<TouchPoint>& touches() const { return touches_; }
    const TouchPoint* touch(std::int64_t id) const;

    // --- screen (window pixels) ---
    void setScreenSize(Vec2 size);
    Vec2 screenSize() const { return screen_; }

    // The device the player used last is a gamepad (a button or a stick pushed past half
    // way), not the keyboard, mouse or a finger; the window hides the cursor then.
    bool usingGamepad() const { return usingGamepad_; }

    // --- window focus ---
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // The window lost the focus since the last sample.
    bool focusLost() const { return focusLost_; }

    // The last key, gamepad button or stick push that went down this frame, as a binding
    // (for "press a key to rebind"). Sticks count once pushed past half way.
    const std::optional<InputBinding>& lastPressed() const { return lastPressed_; }

    // Clears every edge and drops ended touches.
    void endFrame();

private:
    struct Pad {
        std::map<std::string, ControlState, std::less<>> buttons;
        std::map<std::string, float, std::less<>> axes;
    };

    static const ControlState& find(const std::map<std::string, ControlState, std::less<>>& map, std::string_view name);

    std::map<std::string, ControlState, std::less<>> keys_;
    std::map<int, Pad> pads_;
    std::map<std::string, ControlState, std::less<>> mouseButtons_;
    Vec2 mouse_{};
    float wheel_ = 0.0f;
    std::vector<TouchPoint> touches_;
    Vec2 screen_{1280.0f, 720.0f};
    std::optional<InputBinding> lastPressed_;
    bool usingGamepad_ = false;
    bool focused_ = true;
    bool focusLost_ = false;
};

}  // namespace qm
