#pragma once

namespace qm {
struct RuntimeHooks;
}

// Registers the game's components, trace fields, input-script events and world set-up.
void registerGame(qm::RuntimeHooks& hooks);
