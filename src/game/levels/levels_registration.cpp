/*
 * Connects the level components to the engine's runtime hooks. Component types are added to the
 * registry, some tutorial methods become operations that can be called by name, and the trace
 * writer, the launch option and the debug view join their hook lists. The launch option first
 * validates its text and later applies it to the game manager, with one parser serving both steps.
 */
#include "game/levels/levels_registration.h"

#include <charconv>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/levels/check_point.h"
#include "game/levels/debug_start_play.h"
#include "game/levels/final_to_start.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/level_progress.h"
#include "game/levels/level_transition.h"
#include "game/levels/levels_debug_view.h"
#include "game/levels/levels_trace.h"
#include "game/levels/respawn_point_setter.h"
#include "game/levels/show_kuang.h"
#include "game/levels/the_manager.h"
#include "game/levels/tutorial_point.h"
#include "game/levels/tutorial_rule.h"
#include "game/levels/we.h"

namespace {

// The whole text must be a number, so "3a", "+3" and an empty value are refused, and the range is
// -1 to 30. A number out of range may already be in out when the result is false, so callers must
// check the result before using it.
bool parseLevel(const std::string& value, int& out) {
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, out);
    return ec == std::errc() && ptr == end && out >= -1 && out < LevelProgress::kLevelSlots;
}

// "--level N": play starts at level N as the menu would start it (-1: a new game).
qm::LaunchOption levelOption() {
    qm::LaunchOption o;
    o.flag = "--level";
    o.valueName = "N";
    o.validate = [](const std::string& value, std::string& error) {
        int level = 0;
        if (parseLevel(value, level)) return true;
        error = "--level needs a level number from -1 to " + std::to_string(LevelProgress::kLevelSlots - 1);
        return false;
    };
    // Parses the text again, because validate passes on only a verdict and not the number.
    o.apply = [](qm::World&, const std::string& value) {
        int level = 0;
        if (!parseLevel(value, level)) return;
        if (theManager* manager = We::theM.get())
            manager->levelNum = level;
        else
            qm::Log::warning("--level: the scene has no game manager");
    };
    return o;
}

}  // namespace

void registerLevels(qm::RuntimeHooks& hooks) {
    hooks.registry.add<theManager>();
    hooks.registry.add<DebugStartPlay>();
    hooks.registry.add<InSceneLevelSwitcher>();
    hooks.registry.add<InSceneLevel>();
    hooks.registry.add<RespawnPointSetter>();
    hooks.registry.add<LevelTransition>();
    hooks.registry.add<checkPoint>();
    hooks.registry.add<showKuang>();
    hooks.registry.add<finalToStart>();
    hooks.registry.add<TutorialRule>();
    hooks.registry.add<TutorialPoint>();
    using TutorialCall = void (TutorialRule::*)(int);
    hooks.registry.addOperation<TutorialRule>("setCheckPoint", &TutorialRule::setCheckPoint);
    // The casts pick the form of each method that takes an int, since a bare name would be
    // ambiguous among overloads.
    hooks.registry.addOperation<TutorialRule>("playloopmusic", static_cast<TutorialCall>(&TutorialRule::playloopmusic));
    hooks.registry.addOperation<TutorialRule>("playmusic", static_cast<TutorialCall>(&TutorialRule::playmusic));
    hooks.traceSources.push_back(writeLevelsTrace);
    hooks.launchOptions.push_back(levelOption());
    hooks.worldSetup.push_back(addLevelsDebugView);
}
