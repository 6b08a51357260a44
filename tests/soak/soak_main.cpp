// The soak: random play over the sandbox and every scene of the build list (each level of a
// scene with a level list), checking after every physics step that the character stays
// finite, in the game plane and inside the level, that memory stays flat, and that a second
// run from the same seed gives the same trace.
//
//   quillmoth_soak [--steps N] [--seed S] [--scene SCENE] [--out DIR]
//
// --steps is the total over all runs (default 100000; each run is played twice), --scene
// runs one scene only, --out is where a failing run's input script is written (default .).
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/project_settings.h"
#include "engine/log/log.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"
#include "soak/soak_run.h"

namespace {

struct Options {
    long long steps = 100000;
    std::uint64_t seed = 1;
    std::string scene;
    std::filesystem::path out = ".";
};

bool number(const char* text, long long& out) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (a == "--steps" && v && number(v, n)) o.steps = n;
        else if (a == "--seed" && v && number(v, n)) o.seed = static_cast<std::uint64_t>(n);
        else if (a == "--scene" && v) o.scene = v;
        else if (a == "--out" && v) o.out = v;
        else {
            std::fprintf(stderr, "usage: quillmoth_soak [--steps N] [--seed S] [--scene SCENE] [--out DIR]\n");
            return false;
        }
        ++i;
    }
    return true;
}

std::vector<soak::RunSpec> plan(const Options& o, const qm::RuntimeHooks& hooks) {
    std::vector<std::string> scenes;
    if (!o.scene.empty()) {
        scenes.push_back(o.scene);
    } else {
        scenes.push_back("scenes/sandbox.json");
        qm::DataProblems problems;
        const qm::ProjectSettings project = qm::ProjectSettings::load(qm::defaultContentDir() / "project.json", problems);
        for (std::size_t i = 0; i < project.scenes.size(); ++i) scenes.push_back(std::to_string(i));
    }
    std::vector<soak::RunSpec> runs;
    for (const std::string& scene : scenes) {
        soak::RunSpec spec;
        spec.scene = scene;
        spec.seed = o.seed + runs.size();
        const int levels = soak::levelCount(scene, hooks);
        if (levels == 0) {
            runs.push_back(spec);
            continue;
        }
        // A new game (-1) and every level.
        for (int level = -1; level < levels; ++level) {
            spec.level = level;
            spec.seed = o.seed + runs.size();
            runs.push_back(spec);
        }
    }
    const long long each = std::max(500LL, o.steps / static_cast<long long>(2 * runs.size()));
    for (soak::RunSpec& r : runs) r.steps = each;
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    qm::Log::setEchoToStderr(false);
    qm::RuntimeHooks hooks;
    qm::registerEngine(hooks);
    registerGame(hooks);

    int failures = 0;
    long long total = 0;
    for (const soak::RunSpec& spec : plan(options, hooks)) {
        const soak::RunResult first = soak::runSoak(spec, hooks);
        std::vector<std::string> problems = first.violations;
        total += first.steps;
        if (problems.empty()) {
            const soak::RunResult second = soak::runSoak(spec, hooks);
            total += second.steps;
            if (!second.violations.empty()) problems = second.violations;
            else if (second.traceHash != first.traceHash || second.steps != first.steps)
                problems.push_back("the second run's trace differs from the first");
        }
        std::printf("soak: %s: %lld steps in %lld frames, trace %016llx, memory %+ld KB, objects %zu -> %zu: %s\n",
                    spec.name().c_str(), first.steps, first.frames, static_cast<unsigned long long>(first.traceHash),
                    first.rssGrowthKb, first.objectsAfterWarmUp, first.objectsAtEnd, problems.empty() ? "ok" : "FAILED");
        if (problems.empty()) continue;
        ++failures;
        for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
        const long long frames = first.failedAtFrame >= 0 ? first.failedAtFrame + 1 : first.frames;
        const std::filesystem::path script =
            options.out / ("soak-failure-" + std::to_string(spec.seed) + ".json");
        std::string error;
        if (soak::writeInputScript(spec, hooks, frames, script, error))
            std::printf("  replay: quillmoth sim --scene %s%s --frame-dt 0.02 --frames %lld --input %s "
                        "--settings-dir \"$(mktemp -d)\" --trace trace.jsonl\n",
                        spec.scene.c_str(),
                        spec.level == soak::RunSpec::kNoLevel ? "" : (" --level " + std::to_string(spec.level)).c_str(),
                        frames, script.string().c_str());
        else
            std::printf("  (the input script could not be written: %s)\n", error.c_str());
    }
    std::printf("soak: %lld physics steps, %d failing run%s\n", total, failures, failures == 1 ? "" : "s");
    return failures ? 1 : 0;
}
