#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qm {

struct RuntimeHooks;
class World;

struct SimOptions {
    std::string scene;               // path, scene name or build index
    long long frames = 600;
    double frameDt = 1.0 / 60.0;     // fixed, so runs are reproducible bit for bit
    std::string inputScript;
    std::string traceFile;
    std::string logFile;
    std::string settingsDir;
    std::filesystem::path contentDir;  // empty: where ContentLocator finds it
    std::vector<std::pair<std::string, std::string>> launchValues;  // game options: (flag, value)
    bool strict = false;
    // Sees every trace line as it is made (made even without a trace file); returning false
    // ends the run after the frame, for a caller that has seen what it waited for.
    std::function<bool(World& world, const std::string& line)> watchLine;
};

// Runs a scene with no window: the normal frame loop with a fixed frame delta, input from
// a script, one trace line per physics step. Returns the process exit status (0 or 2);
// `message` gets the one-line reason for a failure.
int runHeadless(const SimOptions& options, const RuntimeHooks& hooks, std::string& message);

// The trace line of the physics step just run, as --trace writes it (without the newline).
std::string traceLine(World& world, const RuntimeHooks& hooks);
// The same line as a JSON object.
nlohmann::json traceJson(World& world, const RuntimeHooks& hooks);

// Where stored settings live: the option, else $QUILLMOTH_SETTINGS_DIR, else the default.
std::filesystem::path settingsDirectory(const std::string& option);
// The content folder as `ContentLocator` finds it (content_location.h); when there is none,
// the first place it tried.
std::filesystem::path defaultContentDir();

}  // namespace qm
