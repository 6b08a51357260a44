#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/component_registry.h"

namespace qm {

class World;

// Adds fields to one physics step's trace line.
using TraceSource = std::function<void(World&, nlohmann::json&)>;

// An input-script event kind, recognised by its key ("axis", "button", "joystick", ...).
struct ScriptEventHandler {
    std::string key;
    // Applies the event at the start of its frame; false (with `error`) for a bad event.
    std::function<bool(World&, const nlohmann::json& event, std::string& error)> apply;
    // Checks the event when the script is read; false (with `error`) for a bad event.
    std::function<bool(const nlohmann::json& event, std::string& error)> validate;
    // The event's keys besides "frame" and `key`; any other key is refused when read.
    std::vector<std::string> fields{};
};

// A game option of the commands that run a scene (`sim`, the window), "--level N": its
// value is checked when the command line is read and applied once the scene is loaded,
// before its first frame.
struct LaunchOption {
    std::string flag;       // "--level"
    std::string valueName;  // for the usage text: "N"
    std::function<bool(const std::string& value, std::string& error)> validate;
    std::function<void(World&, const std::string& value)> apply;
};

// Launch options as given on a command line: (flag, value) in order.
using LaunchValues = std::vector<std::pair<std::string, std::string>>;

// What the engine and the game plug into the executables: component types, trace fields,
// input-script events, launch options and per-world set-up (systems, global services).
struct RuntimeHooks {
    ComponentRegistry registry;
    std::vector<TraceSource> traceSources;
    std::vector<ScriptEventHandler> scriptEvents;
    std::vector<LaunchOption> launchOptions;
    std::vector<std::function<void(World&)>> worldSetup;

    const ScriptEventHandler* findEvent(const nlohmann::json& event) const;
    const LaunchOption* findLaunchOption(const std::string& flag) const;
    // Applies every value in order (after the scene is loaded).
    void applyLaunchValues(World& world, const LaunchValues& values) const;
};

// The engine's own components, systems and input-script events.
void registerEngine(RuntimeHooks& hooks);

// Rounds a float to its shortest decimal form so traces read 0.24, not 0.23999999.
double traceNumber(float value);
nlohmann::json traceVec(float x, float y);
nlohmann::json traceVec(float x, float y, float z);

}  // namespace qm
