#pragma once

#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"

namespace qm::bench {

// Everything the engine and the game register, built once.
inline const RuntimeHooks& gameHooks() {
    static const RuntimeHooks hooks = [] {
        RuntimeHooks h;
        registerEngine(h);
        registerGame(h);
        return h;
    }();
    return hooks;
}

}  // namespace qm::bench
