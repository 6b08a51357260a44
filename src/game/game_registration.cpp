#include "game/game_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/collision/collision_registration.h"

void registerGame(qm::RuntimeHooks& hooks) {
    registerCollision(hooks);
}
