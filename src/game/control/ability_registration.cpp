/*
 * Adds the concrete ability components to the runtime's component registry and appends the
 * character placement event to its script events. The manager and the two components that change
 * locks go in first, followed by the movement modules. The order of the calls does not set which
 * ability wins; that comes from each module's priority and then from the slot order in the
 * manager.
 */
#include "game/control/ability_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/control/ability_module_manager.h"
#include "game/control/ability_unlock_trigger.h"
#include "game/control/crouching_module.h"
#include "game/control/dash_module.h"
#include "game/control/double_jump_module.h"
#include "game/control/drop_down_module.h"
#include "game/control/edge_climb_module.h"
#include "game/control/edge_jump_module.h"
#include "game/control/jetpack_module.h"
#include "game/control/ladder_climb_module.h"
#include "game/control/ledge_hang_module.h"
#include "game/control/level_start_ability_lock.h"
#include "game/control/net_climb_module.h"
#include "game/control/place_character_event.h"
#include "game/control/sliding_module.h"
#include "game/control/sprint_module.h"
#include "game/control/swim_module.h"
#include "game/control/wall_climb_module.h"
#include "game/control/wall_jump_module.h"
#include "game/control/wall_run_module.h"
#include "game/control/wall_sliding_module.h"
#include "game/control/wall_stick_module.h"

void registerAbilities(qm::RuntimeHooks& hooks) {
    // A reference, so the additions land in the caller's hooks and not in a copy.
    qm::ComponentRegistry& registry = hooks.registry;
    registry.add<AbilityModuleManager>();
    registry.add<AbilityUnlockTrigger>();
    registry.add<LevelStartAbilityLock>();
    // The shared base AbilityModule is not added, because what a template object carries is one of
    // these derived types.
    registry.add<CrouchingModule>();
    registry.add<SlidingModule>();
    registry.add<SprintModule>();
    registry.add<DashModule>();
    registry.add<DoubleJumpModule>();
    registry.add<DropDownModule>();
    registry.add<SwimModule>();
    registry.add<WallRunModule>();
    registry.add<WallSlidingModule>();
    registry.add<WallClimbModule>();
    registry.add<WallStickModule>();
    registry.add<WallJumpModule>();
    registry.add<EdgeJumpModule>();
    registry.add<LadderClimbModule>();
    registry.add<NetClimbModule>();
    registry.add<JetpackModule>();
    registry.add<EdgeClimbModule>();
    registry.add<LedgeHangModule>();
    // Appended, so events already in the list keep their places.
    hooks.scriptEvents.push_back(placeCharacterEvent());
}
