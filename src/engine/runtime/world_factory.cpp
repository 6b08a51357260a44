/*
 * Builds a ready world in a fixed order: project settings, stored settings, the world itself, then
 * the hooks' set-up functions. No scene is loaded here; that is left to the caller.
 */
#include "engine/runtime/world_factory.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/settings/settings_store.h"

namespace qm {

GameRuntime::GameRuntime() = default;

GameRuntime::~GameRuntime() {
    // The world goes first, so that what it writes to the settings while closing down is still
    // saved.
    world_.reset();
    if (settings_) settings_->save();
}

std::unique_ptr<GameRuntime> createRuntime(const WorldSetup& setup, const RuntimeHooks& hooks, std::string& message) {
    DataProblems problems;
    ProjectSettings project = ProjectSettings::load(setup.contentDir / "project.json", problems);
    // Outside strict mode problems are logged and the project is used as far as it loaded.
    if (!problems.empty()) {
        problems.log();
        if (setup.strict) {
            message = problems.all().front().text();
            return nullptr;
        }
    }
    auto runtime = std::make_unique<GameRuntime>();
    if (!setup.settingsDir.empty()) {
        runtime->settings_ = std::make_unique<SettingsStore>(setup.settingsDir / SettingsStore::kFileName);
        runtime->settings_->load();
    }
    WorldOptions options;
    options.project = std::move(project);
    options.registry = &hooks.registry;
    options.contentDir = setup.contentDir;
    options.settings = runtime->settings_.get();
    runtime->world_ = std::make_unique<World>(std::move(options));
    // Set before the caller can load a scene, so the first load already follows it.
    runtime->world_->scenes().setStrict(setup.strict);
    for (const auto& fn : hooks.worldSetup) fn(*runtime->world_);
    return runtime;
}

}  // namespace qm
