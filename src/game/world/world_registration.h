#pragma once

namespace qm {
struct RuntimeHooks;
}

// Ladders, nets and one-way platforms.
void registerWorld(qm::RuntimeHooks& hooks);
