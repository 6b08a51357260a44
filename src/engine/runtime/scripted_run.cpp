/*
 * Drives one world frame by frame from input script pieces. start() builds the runtime, loads the
 * scene, applies launch values and hooks two listeners: one feeds the current piece its frame's
 * input, the other stores each physics step's trace line in last_. run() sets the piece those
 * listeners read and advances the frames.
 */
#include "engine/runtime/scripted_run.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"

namespace qm {

std::unique_ptr<ScriptedRun> ScriptedRun::start(const RunStart& start, const RuntimeHooks& hooks, std::string& message) {
    std::unique_ptr<ScriptedRun> run(new ScriptedRun(hooks, start.frameDt));
    WorldSetup setup;
    setup.contentDir = start.contentDir.empty() ? defaultContentDir() : start.contentDir;
    setup.settingsDir = start.settingsDir;
    run->runtime_ = createRuntime(setup, hooks, message);
    if (!run->runtime_) return nullptr;
    World& world = run->world();
    if (!loadSceneArgument(world, start.scene, message)) return nullptr;
    hooks.applyLaunchValues(world, start.launchValues);
    ScriptedRun* self = run.get();
    world.addFrameStartListener([self] {
        // Pieces count from their own start: with pieceStart_ 120, world frame 125 applies the
        // piece's frame 5.
        if (self->piece_) self->piece_->applyFrame(self->world(), self->frame() - self->pieceStart_, self->hooks_);
    });
    // Every step's line is worked out, as `sim --trace` does, so that a search's runs and
    // the proof run with a trace take exactly the same path.
    world.addPhysicsStepListener([self] {
        self->last_ = traceJson(self->world(), self->hooks_);
    });
    run->last_ = traceJson(world, hooks);
    return run;
}

ScriptedRun::ScriptedRun(const RuntimeHooks& hooks, double frameDt) : hooks_(hooks), frameDt_(frameDt) {}

ScriptedRun::~ScriptedRun() = default;

World& ScriptedRun::world() { return runtime_->world(); }

std::int64_t ScriptedRun::frame() const { return runtime_->world().time().frameCount(); }

std::string ScriptedRun::lastLine() const { return last_.get().dump(); }

std::int64_t ScriptedRun::run(const InputScript& piece, std::int64_t frames, std::int64_t maxFrames,
                              const Settle& settle) {
    piece_ = &piece;
    pieceStart_ = frame();
    World& w = world();
    std::int64_t ran = 0;
    // With frames 10 and maxFrames 60, settle is asked from the tenth frame on, before each
    // further one; with maxFrames 0 it is not asked at all.
    const std::int64_t limit = settle && maxFrames > frames ? maxFrames : frames;
    for (; ran < limit; ++ran) {
        if (ran >= frames && settle(last_.get())) break;
        const std::int64_t steps = w.time().physicsStepCount();
        w.runFrame(frameDt_);
        // A time scale of zero brings no physics step, so the listener stays silent and the line
        // is refreshed here.
        if (w.time().physicsStepCount() == steps && w.time().timeScale() == 0.0f) last_ = traceJson(w, hooks_);
    }
    piece_ = nullptr;
    return ran;
}

}  // namespace qm
