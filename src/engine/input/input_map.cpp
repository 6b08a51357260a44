/*
 * Turns device state and script input into one value and one set of button edges per named axis.
 * Each frame frameBegin calls sample, which freezes the devices into frame_ and then runs
 * sampleAxis for every axis; queries about a defined axis read the results in states_. Position i
 * means the same axis in axes_ and states_, and index_ maps names to it, so replacing the list
 * must go through rebuildIndex. Rebinding edits axes_ only, and storeBindings finds what to save
 * by comparing it with defaults_.
 */
#include "engine/input/input_map.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/data_problems.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/log/log.h"
#include "engine/settings/settings_store.h"

namespace qm {

namespace {

std::vector<InputAxis> projectAxes(const World& world) {
    std::vector<InputAxis> axes;
    DataProblems problems;
    readInputAxes(world.project().inputAxes, axes, problems, world.contentPath("project.json").string());
    problems.log();
    return axes;
}

}  // namespace

InputMap& InputMap::of(World& world) {
    if (InputMap* map = world.system<InputMap>()) return *map;
    InputMap& map = world.addSystem(std::make_unique<InputMap>(world));
    // The axes must be in place first: restoreBindings finds them by name and would skip every
    // stored entry on an empty list.
    map.setAxes(projectAxes(world));
    map.restoreBindings();
    return map;
}

InputMap::InputMap(World& world) : world_(world) {}

InputMap::~InputMap() = default;

// --- the axes -------------------------------------------------------------------

std::vector<std::string> InputMap::axisNames() const {
    std::vector<std::string> names;
    names.reserve(axes_.size());
    for (const auto& a : axes_) names.push_back(a.name);
    return names;
}

int InputMap::axisIndex(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

// The stored rebinding is neither applied nor removed here; of follows up with restoreBindings,
// and loadDefaultAxes deletes the key.
void InputMap::setAxes(std::vector<InputAxis> axes) {
    defaults_ = axes;
    axes_ = std::move(axes);
    rebuildIndex();
}

void InputMap::loadDefaultAxes() {
    setAxes(projectAxes(world_));
    if (SettingsStore* s = world_.settings()) s->deleteKey(kBindingsKey);
}

void InputMap::rebuildIndex() {
    index_.clear();
    for (std::size_t i = 0; i < axes_.size(); ++i) index_.emplace(axes_[i].name, i);
    // Fresh states make the axes read 0 and not held until the next sample, which then reports a
    // key that is still held as a new press.
    states_.assign(axes_.size(), AxisState{});
}

// --- values ---------------------------------------------------------------------

const InputMap::AxisState* InputMap::stateOf(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &states_[it->second];
}

void InputMap::warnUnknown(std::string_view name) const {
    if (warned_.insert(std::string(name)).second) Log::warning("Input axis is not defined: " + std::string(name));
}

float InputMap::getAxis(std::string_view name) const {
    if (const AxisState* s = stateOf(name)) return s->value;
    // A script may drive a name that the axis list does not define. No sample has clamped that
    // value, so it is done here.
    if (auto it = scriptedAxes_.find(name); it != scriptedAxes_.end()) return std::clamp(it->second, -1.0f, 1.0f);
    warnUnknown(name);
    return 0.0f;
}

bool InputMap::getButton(std::string_view name) const {
    if (const AxisState* s = stateOf(name)) return s->button.held;
    if (auto it = scriptedFrame_.find(name); it != scriptedFrame_.end()) return it->second.held;
    warnUnknown(name);
    return false;
}

bool InputMap::getButtonDown(std::string_view name) const {
    if (const AxisState* s = stateOf(name)) return s->button.down;
    if (auto it = scriptedFrame_.find(name); it != scriptedFrame_.end()) return it->second.down;
    warnUnknown(name);
    return false;
}

bool InputMap::getButtonUp(std::string_view name) const {
    if (const AxisState* s = stateOf(name)) return s->button.up;
    if (auto it = scriptedFrame_.find(name); it != scriptedFrame_.end()) return it->second.up;
    warnUnknown(name);
    return false;
}

// --- sampling -------------------------------------------------------------------

ControlState InputMap::bindingControl(const InputBinding& b) const {
    ControlState c;
    auto read = [&](const std::string& name) {
        if (name.empty()) return;
        c.merge(b.kind == BindingKind::Key ? frame_.key(name) : frame_.padButton(name));
    };
    read(b.positive);
    read(b.negative);
    return c;
}

float InputMap::bindingValue(const InputBinding& b, float deadZone) const {
    float v = 0.0f;
    if (b.kind == BindingKind::GamepadStick) {
        float raw = frame_.padAxis(b.positive);
        float magnitude = std::fabs(raw);
        // Rescales what lies beyond the dead zone so it starts at 0 and still reaches 1: with a
        // dead zone of 0.2, a reading of -0.6 gives -(0.4 / 0.8) = -0.5. copysign puts back the
        // sign that fabs removed.
        if (magnitude > deadZone) v = std::copysign((magnitude - deadZone) / (1.0f - deadZone), raw);
    } else {
        auto held = [&](const std::string& name) {
            if (name.empty()) return false;
            return b.kind == BindingKind::Key ? frame_.key(name).held : frame_.padButton(name).held;
        };
        // Both sides held cancel out to 0, although the axis still counts as held when read as a
        // button.
        v = (held(b.positive) ? 1.0f : 0.0f) - (held(b.negative) ? 1.0f : 0.0f);
    }
    return b.invert ? -v : v;
}

void InputMap::sampleAxis(std::size_t i) {
    const InputAxis& axis = axes_[i];
    AxisState& s = states_[i];
    float value = 0.0f;
    bool held = false;
    bool wentDown = false;
    // The strongest source wins, they are not added up: a key at 1 beats a stick at -0.4. On equal
    // strength the earlier binding stays, and the script, offered last, loses ties.
    auto offer = [&value](float v) {
        if (std::fabs(v) > std::fabs(value)) value = v;
    };
    for (const auto& b : axis.bindings) {
        offer(bindingValue(b, axis.deadZone));
        if (!b.isButton()) continue;
        ControlState c = bindingControl(b);
        held = held || c.held;
        wentDown = wentDown || c.down;
    }
    if (auto it = scriptedAxes_.find(axis.name); it != scriptedAxes_.end()) offer(it->second);
    if (auto it = scriptedFrame_.find(axis.name); it != scriptedFrame_.end()) {
        held = held || it->second.held;
        wentDown = wentDown || it->second.down;
    }
    // Edges of the axis as a whole: a second binding pressed while the first is held is no
    // new press, and a tap that came and went since the last sample is both.
    const bool wasHeld = s.button.held;
    // wasHeld is the previous sample's result, taken before held is overwritten below. With
    // nothing held then or now but a press in between, down and up both come out true. With the
    // axis held at both samples neither does, even if it was released in between.
    s.button.down = !wasHeld && (held || wentDown);
    s.button.up = !held && (wasHeld || wentDown);
    s.button.held = held;
    s.value = std::clamp(value, -1.0f, 1.0f);
}

// Order matters: each copy is taken before its source is readied for the next frame, so the sample
// still sees the edges. Events and script calls after this collect for the next one.
void InputMap::sample() {
    frame_ = devices_;
    devices_.endFrame();
    scriptedFrame_ = scriptedButtons_;
    for (auto& [name, b] : scriptedButtons_) b.clearEdges();
    for (std::size_t i = 0; i < axes_.size(); ++i) sampleAxis(i);
}

void InputMap::frameBegin(World&) {
    sample();
    std::erase_if(joysticks_, [](const Ref<OnScreenJoystick>& j) { return !j; });
    joysticksScratch_.assign(joysticks_.begin(), joysticks_.end());  // a callback may enable or disable joysticks
    // Each entry is tested again because an earlier joystick's callback may have destroyed it
    // since the copy was made. A joystick added by a callback waits for the next frame.
    for (const auto& j : joysticksScratch_)
        if (j) j->sampleFrame(*this);
    joysticksScratch_.clear();
}

// --- joysticks ------------------------------------------------------------------

void InputMap::addJoystick(OnScreenJoystick& joystick) {
    for (const auto& j : joysticks_)
        if (j.get() == &joystick) return;
    joysticks_.emplace_back(joystick);
}

void InputMap::removeJoystick(OnScreenJoystick& joystick) {
    std::erase_if(joysticks_, [&joystick](const Ref<OnScreenJoystick>& j) { return !j || j.get() == &joystick; });
}

// --- rebinding ------------------------------------------------------------------

bool InputMap::rebind(std::string_view axis, std::size_t index, const InputBinding& binding) {
    int i = axisIndex(axis);
    if (i < 0) {
        Log::warning("Cannot rebind an undefined input axis: " + std::string(axis));
        return false;
    }
    auto& bindings = axes_[i].bindings;
    // An index equal to the count is allowed and appends: with two bindings, index 2 adds a third
    // and 3 is refused.
    if (index > bindings.size()) {
        Log::warning("Cannot rebind " + std::string(axis) + ": it has no binding " + std::to_string(index));
        return false;
    }
    if (index == bindings.size()) bindings.push_back(binding);
    else bindings[index] = binding;
    storeBindings();
    return true;
}

bool InputMap::setBindings(std::string_view axis, std::vector<InputBinding> bindings) {
    int i = axisIndex(axis);
    if (i < 0) {
        Log::warning("Cannot rebind an undefined input axis: " + std::string(axis));
        return false;
    }
    // An empty list is accepted and leaves the axis without bindings; it is stored as an empty
    // array if the default had some.
    axes_[i].bindings = std::move(bindings);
    storeBindings();
    return true;
}

// Rewrites the whole key from axes_, so entries for axes no longer in the list disappear with the
// next change, and undoing the last difference deletes the key. Without a settings store a
// rebinding lives only in axes_.
void InputMap::storeBindings() const {
    SettingsStore* settings = world_.settings();
    if (!settings) return;
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& axis : axes_) {
        auto same = std::find_if(defaults_.begin(), defaults_.end(), [&](const InputAxis& d) { return d.name == axis.name; });
        if (same == defaults_.end() || same->bindings != axis.bindings)
            changed[axis.name] = InputAxis::bindingsToJson(axis.bindings);
    }
    if (changed.empty()) settings->deleteKey(kBindingsKey);
    else settings->setString(kBindingsKey, changed.dump());
}

void InputMap::restoreBindings() {
    SettingsStore* settings = world_.settings();
    if (!settings || !settings->hasKey(kBindingsKey)) return;
    // With exceptions turned off, bad text yields a discarded value, which fails the is_object
    // test below.
    nlohmann::json stored = nlohmann::json::parse(settings->getString(kBindingsKey), nullptr, false);
    if (!stored.is_object()) {
        Log::warning("Stored input bindings are unreadable; using the default bindings");
        return;
    }
    for (const auto& [name, list] : stored.items()) {
        int i = axisIndex(name);
        if (i < 0) continue;  // an axis the project no longer has
        // Read into a local because readInputBindings may fail halfway; the axis then keeps the
        // bindings it has.
        std::vector<InputBinding> bindings;
        std::string error;
        if (!readInputBindings(list, bindings, error)) {
            Log::warning("Stored input bindings of " + name + " are unreadable (" + error + "); using the default bindings");
            continue;
        }
        axes_[i].bindings = std::move(bindings);
    }
}

}  // namespace qm
