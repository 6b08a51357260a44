/*
 * Turns level reports from setButton into a held state plus down and up edges, which pile up until
 * clearEdges wipes them at the frame's end. Names that were never set read as 0 or false.
 */
#include "engine/input/input_state.h"

namespace qm {

float InputState::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputState::setButton(const std::string& name, bool down) {
    Button& b = buttons_[name];
    // The edges compare against the old held value, so held is updated last and a repeated report
    // raises no new edge. A press and release within one frame leaves both edges set.
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

bool InputState::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool InputState::buttonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool InputState::buttonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void InputState::frameEnd(World&) { clearEdges(); }

void InputState::clearEdges() {
    for (auto& [name, b] : buttons_) b.down = b.up = false;
}

}  // namespace qm
