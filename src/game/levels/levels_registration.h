#pragma once

namespace qm {
struct RuntimeHooks;
}

// The game manager and the level-flow components.
void registerLevels(qm::RuntimeHooks& hooks);
