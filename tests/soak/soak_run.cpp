/*
 * Plays one scene with seeded random input and records what goes wrong. A frame-start listener
 * feeds the input events to the world, and a physics-step listener hashes the trace and checks the
 * character bodies; both write into locals of runSoak(), whose loop stops after the first frame
 * with a violation. Memory, object count and step count are judged after the loop, and only if
 * nothing failed before. levelCount() and writeInputScript() load the scene in the same way but
 * run no frames. Replay rests on the seed, the list of button names and one input draw per frame.
 */
#include "soak/soak_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/levels/in_scene_level_switcher.h"
#include "soak/soak_input.h"

namespace soak {

namespace {

using qm::Vec3;

constexpr double kFrameDt = 0.02;  // one physics step per frame
constexpr int kPlayerLayer = 31;
// How far past the solid geometry the character may be: jumps and flights go above it,
// nothing goes far below or beside it.
constexpr float kMarginSide = 10.0f;
constexpr float kMarginBelow = 10.0f;
constexpr float kMarginAbove = 60.0f;
// Memory may settle during the first tenth of a run; after that it stays flat.
constexpr long kRssGrowthLimitKb = 16 * 1024;
// One frame can report several bodies or steps before the loop stops, so the messages are capped.
constexpr std::size_t kMaxViolations = 5;

// The second field of statm is the resident size in pages: 1000 pages of 4096 bytes give 4000 KB.
// If the file cannot be read the result is 0, which runSoak() treats as not measured.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// FNV-1a over the trace lines.
void hashInto(std::uint64_t& hash, const std::string& text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    // Ending each line with a separator keeps the line breaks in the hash: "ab", "c" and "a", "bc"
    // would otherwise feed in the same bytes.
    hash ^= '\n';
    hash *= 0x100000001b3ULL;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The level's bounds: every collider of the scene but the character's own, the triggers
// that catch a fall included.
struct LevelBounds {
    // The box starts inside out, so the first collider sets both corners.
    Vec3 min{1e30f, 1e30f, 0.0f};
    Vec3 max{-1e30f, -1e30f, 0.0f};
    bool any = false;

    explicit LevelBounds(qm::World& world) {
        for (qm::Collider* c : world.findObjectsOfType<qm::Collider>()) {
            if (c->gameObject().layer() == kPlayerLayer) continue;
            const qm::Bounds b = c->bounds();
            // An infinite bound would stretch the box until holds() accepted any place on that
            // side.
            if (!finite(b.min) || !finite(b.max)) continue;
            min = {std::min(min.x, b.min.x), std::min(min.y, b.min.y), 0.0f};
            max = {std::max(max.x, b.max.x), std::max(max.y, b.max.y), 0.0f};
            any = true;
        }
    }
    bool holds(Vec3 p) const {
        // With no collider found there is nothing to measure against, so every place passes.
        // Otherwise bounds of x 0..100, y 0..20 accept x -10..110 and y -10..80, limits included.
        return !any || (p.x >= min.x - kMarginSide && p.x <= max.x + kMarginSide && p.y >= min.y - kMarginBelow &&
                        p.y <= max.y + kMarginAbove);
    }
    std::string describe() const { return "x " + std::to_string(min.x) + ".." + std::to_string(max.x) + ", y " +
                                          std::to_string(min.y) + ".." + std::to_string(max.y); }
};

// Returns null with the reason in message if the runtime or the scene fails to load. The level is
// applied last, because it acts on the world the scene was loaded into.
std::unique_ptr<qm::GameRuntime> load(const RunSpec& spec, const qm::RuntimeHooks& hooks,
                                      const std::filesystem::path& settingsDir, std::string& message) {
    qm::WorldSetup setup;
    setup.contentDir = qm::defaultContentDir();
    setup.settingsDir = settingsDir;
    std::unique_ptr<qm::GameRuntime> runtime = qm::createRuntime(setup, hooks, message);
    if (!runtime) return nullptr;
    if (!qm::loadSceneArgument(runtime->world(), spec.scene, message)) return nullptr;
    if (spec.level != RunSpec::kNoLevel) hooks.applyLaunchValues(runtime->world(), {{"--level", std::to_string(spec.level)}});
    return runtime;
}

// A settings folder of its own for each run, so that no run sees another's progress.
struct ScratchDir {
    // Callers declare the ScratchDir before the runtime, so it is destroyed after it and the
    // folder is removed only once the runtime is gone. The name comes from random_device and not
    // from the run's seed, since the same seed is played twice.
    std::filesystem::path path;
    ScratchDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("quillmoth-soak-" + std::to_string(rd()) + std::to_string(rd()));
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void apply(qm::World& world, const qm::RuntimeHooks& hooks, const nlohmann::json& event) {
    const qm::ScriptEventHandler* handler = hooks.findEvent(event);
    std::string error;
    // An event without a handler is dropped, and one that fails is only logged; neither ends the
    // run.
    if (handler && !handler->apply(world, event, error)) qm::Log::error("soak input: " + error);
}

}  // namespace

std::string RunSpec::name() const {
    std::string out = "scene " + scene;
    if (level != kNoLevel) out += " level " + std::to_string(level);
    return out + " seed " + std::to_string(seed);
}

int levelCount(const std::string& scene, const qm::RuntimeHooks& hooks) {
    ScratchDir settings;
    std::string message;
    RunSpec spec;
    spec.scene = scene;
    std::unique_ptr<qm::GameRuntime> runtime = load(spec, hooks, settings.path, message);
    // A scene that cannot load counts as having no levels. The caller then plans a single run for
    // it, and runSoak() reports the load error.
    if (!runtime) return 0;
    const InSceneLevelSwitcher* switcher = runtime->world().findObjectOfType<InSceneLevelSwitcher>(true);
    return switcher ? switcher->GetLevelCount() : 0;
}

RunResult runSoak(const RunSpec& spec, const qm::RuntimeHooks& hooks) {
    RunResult result;
    ScratchDir settings;
    std::string message;
    std::unique_ptr<qm::GameRuntime> runtime = load(spec, hooks, settings.path, message);
    if (!runtime) {
        result.violations.push_back("cannot start: " + message);
        return result;
    }
    qm::World& world = runtime->world();
    SoakInput input(spec.seed, qm::InputMap::of(world).axisNames());
    // Draws once per frame, even in frames without a physics step. writeInputScript() repeats
    // these calls, so an extra or skipped draw here would make its script differ from the run.
    world.addFrameStartListener([&] {
        for (const nlohmann::json& e : input.next(world.time().frameCount())) apply(world, hooks, e);
    });

    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Stays null during the first frame, so the level check is skipped until the bounds have been
    // measured.
    std::unique_ptr<LevelBounds> bounds;
    std::vector<qm::Ref<ControlledCapsuleCollider>> bodies;
    auto violate = [&](const std::string& what) {
        if (result.violations.size() < kMaxViolations)
            result.violations.push_back("step " + std::to_string(world.time().physicsStepCount()) + ": " + what);
        // Keeps the frame of the first violation only, since the replay script is cut to that
        // length.
        if (result.failedAtFrame < 0) result.failedAtFrame = world.time().frameCount();
    };
    world.addPhysicsStepListener([&] {
        // Hashed before the checks, so the trace also covers a step that fails.
        hashInto(hash, qm::traceLine(world, hooks));
        ++result.steps;
        // Bodies are looked up now and then: respawns and scene loads replace them.
        if (result.steps % 50 == 1) {
            // Runs at steps 1, 51, 101 and so on; a body created at step 52 is first checked at
            // step 101.
            bodies.clear();
            for (ControlledCapsuleCollider* b : world.findObjectsOfType<ControlledCapsuleCollider>()) bodies.emplace_back(b);
        }
        for (const auto& ref : bodies) {
            ControlledCapsuleCollider* body = ref.get();
            // The body may have been destroyed since the last lookup.
            if (!body) continue;
            const Vec3 p = body->GetCapsuleTransform().GetPosition();
            const qm::Vec2 v = body->GetVelocity();
            // Tested first because a NaN z also compares unequal to 0 and would be reported as
            // leaving the plane. The else chain gives each body at most one message per step.
            if (!finite(p) || !std::isfinite(v.x) || !std::isfinite(v.y))
                violate("not finite: place " + text(p) + ", velocity (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")");
            else if (p.z != 0.0f || body->transform().position().z != 0.0f)
                violate("left the game plane: " + text(p));
            else if (bounds && !bounds->holds(p))
                violate("outside the level (" + bounds->describe() + "): " + text(p));
        }
    });

    // The scene settles in its first frame (set-up, level start); bounds come from then.
    const long long maxFrames = spec.steps * 4 + 100;  // a paused game runs frames without steps
    // Zero means not measured yet. For 500 steps, the baseline is taken after the first frame that
    // reaches step 50, and the loop gives up at 2100 frames.
    long rssAfterWarmUp = 0;
    while (result.steps < spec.steps && result.frames < maxFrames && result.violations.empty()) {
        world.runFrame(kFrameDt);
        ++result.frames;
        // Measured once, so colliders that appear or move later do not change the limits.
        if (!bounds) bounds = std::make_unique<LevelBounds>(world);
        if (rssAfterWarmUp == 0 && result.steps >= spec.steps / 10) {
            rssAfterWarmUp = residentKb();
            result.objectsAfterWarmUp = world.objectCount();
        }
    }
    result.objectsAtEnd = world.objectCount();
    result.rssGrowthKb = rssAfterWarmUp ? residentKb() - rssAfterWarmUp : 0;
    result.traceHash = hash;
    if (result.violations.empty() && result.rssGrowthKb > kRssGrowthLimitKb)
        violate("memory grew by " + std::to_string(result.rssGrowthKb) + " KB after the warm-up");
    // The fixed 200 leaves room for small scenes: 100 objects after the warm-up may become 400,
    // and 401 fails.
    if (result.violations.empty() && result.objectsAtEnd > result.objectsAfterWarmUp * 2 + 200)
        violate("objects grew from " + std::to_string(result.objectsAfterWarmUp) + " to " +
                std::to_string(result.objectsAtEnd));
    // Without a violation, the loop can only fall short of its steps by reaching maxFrames.
    if (result.violations.empty() && result.steps < spec.steps)
        violate("ran only " + std::to_string(result.steps) + " physics steps in " + std::to_string(result.frames) + " frames");
    return result;
}

bool writeInputScript(const RunSpec& spec, const qm::RuntimeHooks& hooks, long long frames,
                      const std::filesystem::path& file, std::string& error) {
    ScratchDir settings;
    std::unique_ptr<qm::GameRuntime> runtime = load(spec, hooks, settings.path, error);
    if (!runtime) return false;
    // The runtime is loaded only for its button names. Their order matters, because next() draws a
    // number for each button in turn.
    SoakInput input(spec.seed, qm::InputMap::of(runtime->world()).axisNames());
    nlohmann::json events = nlohmann::json::array();
    for (long long f = 0; f < frames; ++f)
        for (nlohmann::json& e : input.next(f)) events.push_back(std::move(e));
    std::ofstream out(file);
    out << nlohmann::json{{"events", events}}.dump() << '\n';
    // A failed open leaves the stream in a failed state too, so this one test covers opening and
    // writing.
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

}  // namespace soak
