#pragma once

namespace qm {

// One digital control (a key, a gamepad or mouse button, a scripted button): held now,
// and whether it went down or up since the frame's edges were last cleared. A press and
// release inside one frame leave both edges set with `held` false, so a short tap is
// never lost between two samples.
struct ControlState {
    bool held = false;
    bool down = false;
    bool up = false;

    void set(bool pressed) {
        if (pressed && !held) down = true;
        if (!pressed && held) up = true;
        held = pressed;
    }
    void clearEdges() { down = up = false; }
    void merge(const ControlState& other) {
        held = held || other.held;
        down = down || other.down;
        up = up || other.up;
    }
};

}  // namespace qm
