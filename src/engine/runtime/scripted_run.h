#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/json_value.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm {

class GameRuntime;
class InputScript;
class World;

// Where a scripted run starts: what `sim` is given besides its input and its outputs.
struct RunStart {
    std::string scene;  // path, scene name or build index
    LaunchValues launchValues;
    std::filesystem::path settingsDir;  // empty: no stored settings
    std::filesystem::path contentDir;   // empty: the build's content folder
    double frameDt = 1.0 / 60.0;
};

// A world run headless the way `sim --trace` runs it, a piece of input script at a time, so
// that a search can run one macro-action after another (in this process or in a copy of
// it) and still play exactly what `sim` plays with the pieces joined into one script.
class ScriptedRun {
public:
    // Null with a one-line `message` when the project or the scene cannot be used.
    static std::unique_ptr<ScriptedRun> start(const RunStart& start, const RuntimeHooks& hooks, std::string& message);
    ~ScriptedRun();

    World& world();
    const RuntimeHooks& hooks() const { return hooks_; }
    // Frames run so far (the next piece's frame 0 is this frame of the joined script).
    std::int64_t frame() const;

    // Ends a piece early: true once the trace line shows what the piece waits for.
    using Settle = std::function<bool(const nlohmann::json& line)>;
    // Runs `frames` frames applying `piece` (its frames counted from now); with `settle`,
    // goes on with the input as it stands until `settle` holds for a step's line or
    // `maxFrames` have run. Returns the frames run.
    std::int64_t run(const InputScript& piece, std::int64_t frames, std::int64_t maxFrames = 0,
                     const Settle& settle = {});
    // The trace line of the last physics step or paused frame (the start's when none ran),
    // as `sim --trace` writes it.
    std::string lastLine() const;

private:
    ScriptedRun(const RuntimeHooks& hooks, double frameDt);

    const RuntimeHooks& hooks_;
    double frameDt_;
    std::unique_ptr<GameRuntime> runtime_;
    const InputScript* piece_ = nullptr;
    std::int64_t pieceStart_ = 0;
    JsonValue last_;
};

}  // namespace qm
