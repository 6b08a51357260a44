#include "game/game_registration.h"

#include "engine/runtime/runtime_hooks.h"

void registerGame(qm::RuntimeHooks& /*hooks*/) {}
