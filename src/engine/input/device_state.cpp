/*
 * Collects input events into per-device state that is read once per frame. The setters feed
 * ControlState entries, which gather edges, and also update two values shared across devices: the
 * last pressed binding and whether a gamepad was used last. Readers must look before endFrame(),
 * which wipes what belongs to one frame and keeps what is still held.
 */
#include "engine/input/device_state.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr float kStickPressThreshold = 0.5f;

}  // namespace

// Unknown names yield one shared released state, so a lookup never adds an entry and the returned
// reference stays valid.
const ControlState& DeviceState::find(const std::map<std::string, ControlState, std::less<>>& map, std::string_view name) {
    static const ControlState kReleased{};
    auto it = map.find(name);
    return it == map.end() ? kReleased : it->second;
}

void DeviceState::setKey(const std::string& name, bool down) {
    ControlState& k = keys_[name];
    // Must run before set(), which overwrites `held`; a repeated down event for a held key is then
    // not taken as a new press.
    if (down && !k.held) lastPressed_ = InputBinding{BindingKind::Key, name, "", false};
    if (down) usingGamepad_ = false;
    k.set(down);
}

const ControlState& DeviceState::key(std::string_view name) const { return find(keys_, name); }

// Goes through set(false) rather than emptying the map, so each held key gets its up edge.
void DeviceState::releaseKeys() {
    for (auto& [name, k] : keys_) k.set(false);
}

// Indexing creates an empty pad, or leaves an already connected one as it is.
void DeviceState::connectPad(int pad) { pads_[pad]; }

// Unlike releaseKeys(), this leaves no up edge, because the button states go with the pad.
void DeviceState::disconnectPad(int pad) { pads_.erase(pad); }

void DeviceState::setPadButton(int pad, const std::string& name, bool down) {
    // A button event from an unknown pad also adds that pad, which raises padCount().
    ControlState& b = pads_[pad].buttons[name];
    if (down && !b.held) lastPressed_ = InputBinding{BindingKind::GamepadButton, name, "", false};
    if (down) usingGamepad_ = true;
    b.set(down);
}

void DeviceState::setPadAxis(int pad, const std::string& name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    float& current = pads_[pad].axes[name];
    // Only crossing the threshold counts: 0.3 to 0.6 records a push, 0.6 to 0.9 does not, and
    // neither does a direct jump from 0.6 to -0.7.
    if (std::fabs(current) < kStickPressThreshold && std::fabs(value) >= kStickPressThreshold)
        lastPressed_ = InputBinding{BindingKind::GamepadStick, name, "", value < 0.0f};
    if (std::fabs(value) >= kStickPressThreshold) usingGamepad_ = true;
    current = value;
}

// If one pad releases the button while another holds it, the result has both `up` and `held` set.
ControlState DeviceState::padButton(std::string_view name) const {
    ControlState merged;
    for (const auto& [id, pad] : pads_) merged.merge(find(pad.buttons, name));
    return merged;
}

float DeviceState::padAxis(std::string_view name) const {
    float best = 0.0f;
    for (const auto& [id, pad] : pads_) {
        auto it = pad.axes.find(name);
        // Magnitudes are compared but the sign is kept: 0.4 and -0.7 give -0.7. On a tie the lower
        // pad number wins.
        if (it != pad.axes.end() && std::fabs(it->second) > std::fabs(best)) best = it->second;
    }
    return best;
}

void DeviceState::setMouseButton(const std::string& name, bool down) {
    if (down) usingGamepad_ = false;
    mouseButtons_[name].set(down);
}

void DeviceState::setMousePosition(Vec2 position) {
    // A report of an unchanged position does not end gamepad use.
    if (position != mouse_) usingGamepad_ = false;
    mouse_ = position;
}

void DeviceState::setFocused(bool focused) {
    // Only the change from focused to unfocused sets the flag, and regaining focus in the same
    // frame does not clear it.
    if (focused_ && !focused) focusLost_ = true;
    focused_ = focused;
}

const ControlState& DeviceState::mouseButton(std::string_view name) const { return find(mouseButtons_, name); }

void DeviceState::touchBegan(std::int64_t id, Vec2 position) {
    // A reused id replaces its earlier touch, even one that ended this frame, so ids stay unique
    // in the list.
    std::erase_if(touches_, [id](const TouchPoint& t) { return t.id == id; });
    touches_.push_back({id, position, position, true, false});
    usingGamepad_ = false;
}

void DeviceState::touchMoved(std::int64_t id, Vec2 position) {
    for (auto& t : touches_)
        if (t.id == id && !t.ended) t.position = position;
}

void DeviceState::touchEnded(std::int64_t id, Vec2 position) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = position;
            // The touch stays listed until endFrame(), so readers can see it end.
            t.ended = true;
        }
}

const TouchPoint* DeviceState::touch(std::int64_t id) const {
    for (const auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void DeviceState::setScreenSize(Vec2 size) {
    // A size with a zero or negative side is ignored and the previous one stays.
    if (size.x > 0.0f && size.y > 0.0f) screen_ = size;
}

// Held states, stick values, the mouse position and the gamepad flag carry over into the next
// frame.
void DeviceState::endFrame() {
    for (auto& [name, k] : keys_) k.clearEdges();
    for (auto& [id, pad] : pads_)
        for (auto& [name, b] : pad.buttons) b.clearEdges();
    for (auto& [name, b] : mouseButtons_) b.clearEdges();
    std::erase_if(touches_, [](const TouchPoint& t) { return t.ended; });
    for (auto& t : touches_) t.began = false;
    lastPressed_.reset();
    focusLost_ = false;
    wheel_ = 0.0f;
}

}  // namespace qm
