#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/input/control_state.h"
#include "engine/input/device_state.h"
#include "engine/input/input_axis.h"
#include "engine/math/vec2.h"

namespace qm {

class OnScreenJoystick;

// The input-mapping facility: an ordered list of named axes (see InputAxis for the JSON
// form), each fed by key, gamepad-button and stick bindings. Once per frame, before the
// physics steps, it takes a snapshot of the devices (with every edge since the previous
// sample) and works out each axis' value and button edges, then lets the on-screen
// joysticks read it. Queries made during the frame, and after it, all see that sample.
//
// The defaults are the project's "inputAxes". A rebinding is stored at once in the stored
// settings under "inputBindings" (a JSON string mapping an axis name to its binding list;
// only axes that differ from the defaults) and restored when the facility is created.
//
// A headless input script drives the same facility: a scripted axis value counts like one
// more device reading of that axis, a scripted button like one more held button binding,
// and a scripted joystick vector is what every on-screen joystick reports from then on.
class InputMap final : public EngineSystem {
public:
    static constexpr const char* kBindingsKey = "inputBindings";

    // The world's facility, created on first use with the project's axes and the stored
    // rebinding applied.
    static InputMap& of(World& world);
    explicit InputMap(World& world);
    ~InputMap() override;

    // --- the axes ---
    const std::vector<InputAxis>& axes() const { return axes_; }
    // The axes as the project defines them, before any rebinding.
    const std::vector<InputAxis>& defaultAxes() const { return defaults_; }
    std::vector<std::string> axisNames() const;
    // Position in the ordered list, or -1.
    int axisIndex(std::string_view name) const;
    // Replaces the list (problems are logged, bad entries skipped); these become the defaults.
    void setAxes(std::vector<InputAxis> axes);
    // Back to the project's axes; forgets the stored rebinding.
    void loadDefaultAxes();

    // --- values this frame ---
    // -1..1; 0 for an unknown name (warned once per name).
    float getAxis(std::string_view name) const;
    // The axis as a button: held, went down this frame, went up this frame. A press and
    // release inside one frame report both edges in that frame.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // Raw keyboard keys by lowercased SDL name ("escape", "q", "left shift").
    bool getKey(std::string_view key) const { return frame_.key(key).held; }
    bool getKeyDown(std::string_view key) const { return frame_.key(key).down; }
    bool getKeyUp(std::string_view key) const { return frame_.key(key).up; }

    // --- rebinding ---
    // Replaces binding `index` of the axis (index == count appends one); stored at once.
    // False (and a warning) for an unknown axis or an index past the end.
    bool rebind(std::string_view axis, std::size_t index, const InputBinding& binding);
    bool setBindings(std::string_view axis, std::vector<InputBinding> bindings);
    // Applies the stored rebinding; a corrupt value is warned about and ignored.
    void restoreBindings();

    // --- devices and scripts ---
    // Where the device layer writes; events collect here until the next sample.
    DeviceState& devices() { return devices_; }
    // The devices as this frame's sample saw them (what every query above reads).
    const DeviceState& frameDevices() const { return frame_; }
    void setScriptedAxis(const std::string& name, float value) { scriptedAxes_[name] = value; }
    void setScriptedButton(const std::string& name, bool down) { scriptedButtons_[name].set(down); }
    void setScriptedJoystick(Vec2 vector) { scriptedJoystick_ = vector; }
    const std::optional<Vec2>& scriptedJoystick() const { return scriptedJoystick_; }
    // Forgets every scripted value: the next script starts from no input.
    void clearScripted() {
        scriptedAxes_.clear();
        scriptedButtons_.clear();
        scriptedJoystick_.reset();
    }

    // --- on-screen joysticks (they register while enabled) ---
    void addJoystick(OnScreenJoystick& joystick);
    void removeJoystick(OnScreenJoystick& joystick);

    // Takes this frame's device snapshot (edges since the last sample) and works out every
    // axis from it and the scripts. frameBegin calls it.
    void sample();

    void frameBegin(World& world) override;

private:
    struct AxisState {
        float value = 0.0f;
        ControlState button;
    };

    float bindingValue(const InputBinding& b, float deadZone) const;
    ControlState bindingControl(const InputBinding& b) const;
    void sampleAxis(std::size_t index);
    const AxisState* stateOf(std::string_view name) const;
    void warnUnknown(std::string_view name) const;
    void storeBindings() const;
    void rebuildIndex();

    World& world_;
    std::vector<InputAxis> defaults_;
    std::vector<InputAxis> axes_;
    std::vector<AxisState> states_;
    std::map<std::string, std::size_t, std::less<>> index_;
    DeviceState devices_;
    DeviceState frame_;
    std::map<std::string, float, std::less<>> scriptedAxes_;
    std::map<std::string, ControlState, std::less<>> scriptedButtons_;
    std::map<std::string, ControlState, std::less<>> scriptedFrame_;  // as sampled
    std::optional<Vec2> scriptedJoystick_;
    std::vector<Ref<OnScreenJoystick>> joysticks_;
    std::vector<Ref<OnScreenJoystick>> joysticksScratch_;  // kept for its capacity
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace qm
