#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"
#include "support/temp_dir.h"

namespace qm::test {

// Everything the engine and the game register, built once.
inline const RuntimeHooks& gameHooks() {
    static const RuntimeHooks hooks = [] {
        RuntimeHooks h;
        registerEngine(h);
        registerGame(h);
        return h;
    }();
    return hooks;
}

// Runs `options` headless with the trace, log and stored settings in a scratch directory
// (unless given) and returns one trace line per physics step.
inline std::vector<nlohmann::json> runTrace(SimOptions options, const RuntimeHooks& hooks = gameHooks()) {
    TempDir dir;
    if (options.traceFile.empty()) options.traceFile = (dir.path() / "trace.jsonl").string();
    if (options.logFile.empty()) options.logFile = (dir.path() / "log.txt").string();
    if (options.settingsDir.empty()) options.settingsDir = (dir.path() / "settings").string();
    std::string message;
    EXPECT_EQ(runHeadless(options, hooks, message), 0) << message;
    std::vector<nlohmann::json> lines;
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A run of the game scene (build index 1) started at `level` the way
// `quillmoth sim --scene 1 --level N --strict` starts it, with the input-script `events`,
// the stored settings in `dir`: one trace line per physics step and the log's text.
struct GameSceneRun {
    std::vector<nlohmann::json> trace;
    std::string log;
};

inline GameSceneRun playGameScene(const TempDir& dir, int level, long long frames, const nlohmann::json& events,
                                  const RuntimeHooks& hooks = gameHooks()) {
    SimOptions options;
    options.scene = "1";
    options.frames = frames;
    options.strict = true;
    options.launchValues = {{"--level", std::to_string(level)}};
    options.inputScript = dir.write("input.json", nlohmann::json{{"events", events}}.dump()).string();
    options.logFile = (dir.path() / "log.txt").string();
    options.settingsDir = (dir.path() / "settings").string();
    GameSceneRun run;
    run.trace = runTrace(options, hooks);
    std::ifstream in(options.logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

}  // namespace qm::test
