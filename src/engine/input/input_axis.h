#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qm {

class DataProblems;

// Where one binding of an axis reads from.
enum class BindingKind { Key, GamepadButton, GamepadStick };

// One binding of a named axis. JSON forms (one object each):
//   {"key": "d", "negative": "a"}               keyboard keys by lowercased SDL name
//                                               ("space", "left shift", "return", "up")
//   {"button": "dpright", "negative": "dpleft"} gamepad buttons by SDL game-controller
//                                               name ("a", "b", "x", "y", "start", "dpup")
//   {"stick": "lefty", "invert": true}          a gamepad axis ("leftx", "lefty", "rightx",
//                                               "righty", "lefttrigger", "righttrigger")
// "negative" is optional: a key or button pushes the axis to +1, its negative side to -1.
// "invert" (optional, any kind) flips the binding's sign; SDL sticks read +y downwards, so
// an "up is positive" axis inverts "lefty".
struct InputBinding {
    BindingKind kind = BindingKind::Key;
    std::string positive;  // key or button name; for a stick, the gamepad axis name
    std::string negative;  // keys and buttons only; empty: no negative side
    bool invert = false;

    bool isButton() const { return kind != BindingKind::GamepadStick; }
    bool operator==(const InputBinding&) const = default;

    nlohmann::json toJson() const;
    // False with `error` describing the first fault.
    static bool fromJson(const nlohmann::json& j, InputBinding& out, std::string& error);
};

// A named axis of the input-mapping facility. JSON:
//   {"name": "MoveRL", "deadZone": 0.2, "bindings": [ <binding>, ... ]}
// "deadZone" (optional, default 0.2) applies to stick bindings: readings below it count as
// 0 and the rest is rescaled so the axis still reaches 1. An axis read as a button is held
// while any key or button binding (either side) is held; sticks never press it.
struct InputAxis {
    static constexpr float kDefaultDeadZone = 0.2f;

    std::string name;
    float deadZone = kDefaultDeadZone;
    std::vector<InputBinding> bindings;

    bool operator==(const InputAxis&) const = default;

    nlohmann::json toJson() const;
    static nlohmann::json bindingsToJson(const std::vector<InputBinding>& bindings);
};

// Reads an ordered axis list (the project's "inputAxes" array). Bad entries are skipped and
// reported to `problems` with `file` and the JSON path (`basePath`, e.g. "/inputAxes");
// returns true when there were none. The project loader may call this to validate the file.
bool readInputAxes(const nlohmann::json& list, std::vector<InputAxis>& out, DataProblems& problems,
                   const std::string& file, const std::string& basePath = "/inputAxes");
// Reads a binding list; false with `error` (naming the index) at the first bad binding.
bool readInputBindings(const nlohmann::json& list, std::vector<InputBinding>& out, std::string& error);

}  // namespace qm
