#pragma once

namespace qm {
struct RuntimeHooks;
}

// The ability manager, every ability module and the unlock components.
void registerAbilities(qm::RuntimeHooks& hooks);
