#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm {
struct RuntimeHooks;
}

namespace soak {

// One soak run: a scene (path or build index), optionally started at a level of its level
// list as `sim --level N` starts it, driven by random input from a seed for a number of
// physics steps, one step per frame.
struct RunSpec {
    std::string scene;
    int level = kNoLevel;
    std::uint64_t seed = 1;
    long long steps = 10000;

    static constexpr int kNoLevel = -2;
    std::string name() const;
};

struct RunResult {
    long long steps = 0;
    long long frames = 0;
    std::uint64_t traceHash = 0;
    // Empty when every rule held: no NaN or infinity, the character inside the level's
    // bounds and at z = 0, flat memory.
    std::vector<std::string> violations;
    long long failedAtFrame = -1;
    long rssGrowthKb = 0;
    std::size_t objectsAfterWarmUp = 0;
    std::size_t objectsAtEnd = 0;
};

RunResult runSoak(const RunSpec& spec, const qm::RuntimeHooks& hooks);

// How many levels the scene lists (0 for a scene without a level switcher).
int levelCount(const std::string& scene, const qm::RuntimeHooks& hooks);

// Writes the random input of frames 0..frames-1 as an input script, so that
// `quillmoth sim --input FILE` replays the run.
bool writeInputScript(const RunSpec& spec, const qm::RuntimeHooks& hooks, long long frames,
                      const std::filesystem::path& file, std::string& error);

}  // namespace soak
