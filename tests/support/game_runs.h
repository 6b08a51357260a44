#pragma once

#include <fstream>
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

}  // namespace qm::test
