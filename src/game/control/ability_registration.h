#pragma once

namespace qm {
struct RuntimeHooks;
}

// The ability manager, every ability module and the unlock components; the input-script
// event that places the character.
void registerAbilities(qm::RuntimeHooks& hooks);
