/*
 * Passes one shared hooks object through the registration function of each game area, in a fixed
 * order. A new area takes part once its header is included and its call is added here.
 */
#include "game/game_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/collision/collision_registration.h"
#include "game/control/ability_registration.h"
#include "game/control/control_registration.h"
#include "game/input/game_input_registration.h"
#include "game/levels/levels_registration.h"
#include "game/mechanisms/mechanisms_registration.h"
#include "game/presentation/presentation_registration.h"
#include "game/services/services_registration.h"
#include "game/ui/ui_registration.h"
#include "game/world/world_registration.h"

void registerGame(qm::RuntimeHooks& hooks) {
    registerCollision(hooks);
    registerControl(hooks);
    registerAbilities(hooks);
    // Adds the input components and the "screenJump" script event.
    registerGameInput(hooks);
    registerLevels(hooks);
    registerWorld(hooks);
    registerMechanisms(hooks);
    registerPresentation(hooks);
    registerMenus(hooks);
    registerServices(hooks);
}
