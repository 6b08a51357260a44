/*
 * Adds the level flow's state to one trace line, combining the live switcher with the stored
 * progress.
 */
#include "game/levels/levels_trace.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/level_progress.h"
#include "game/levels/tutorial_rule.h"

void writeLevelsTrace(qm::World& world, nlohmann::json& line) {
    const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world);
    // Written before the switcher check, so both fields are present in every scene, as "" and -1
    // when their source is missing.
    line["sky"] = switcher ? switcher->GetSkyFlightName() : "";
    const TutorialRule* tutorial = TutorialRule::Find(world);
    line["hint"] = tutorial ? tutorial->state : -1;
    if (!switcher) return;
    line["level"] = switcher->m_CurrentIndex;
    line["respawning"] = switcher->IsRespawning();
    line["nowlevel"] = LevelProgress::ReadNowLevel(world.settings());
    line["completed"] = LevelProgress::CountCompleted(world.settings());
    // True only on lines from the step of the death itself.
    line["dead"] = switcher->GetDeathStep() == world.time().physicsStepCount();
    line["skyMode"] = switcher->skyMode;
}
