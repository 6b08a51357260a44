#pragma once

namespace qm {
struct RuntimeHooks;
}

// The player input components and the on-screen controls, and the input-script event
// {"frame": n, "screenJump": true|false} that presses or releases the on-screen jump button.
void registerGameInput(qm::RuntimeHooks& hooks);
