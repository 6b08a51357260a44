#pragma once

namespace qm {

// One digital control (a key, a gamepad or mouse button, a scripted button, a game input
// sampled between physics steps): held now, and whether it went down or up since the edges
// were last cleared or latched. A press and release inside one frame leave both edges set
// with `held` false, so a short tap is never lost between two samples.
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
    // Hands the oldest edge not yet taken to a fixed step's view: a press first (the release
    // of a tap shorter than a step then reaches the next step), else a release, else the
    // held state. So every press reaches exactly one step.
    void latch(bool& pressed, bool& justPressed, bool& justReleased) {
        justPressed = justReleased = false;
        if (down) {
            down = false;
            pressed = justPressed = true;
        } else if (up) {
            up = false;
            justReleased = true;
            pressed = false;
        } else {
            pressed = held;
        }
    }
    void merge(const ControlState& other) {
        held = held || other.held;
        down = down || other.down;
        up = up || other.up;
    }
};

}  // namespace qm
