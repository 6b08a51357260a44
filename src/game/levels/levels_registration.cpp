#include "game/levels/levels_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/levels/debug_start_play.h"
#include "game/levels/the_manager.h"

void registerLevels(qm::RuntimeHooks& hooks) {
    hooks.registry.add<theManager>();
    hooks.registry.add<DebugStartPlay>();
}
