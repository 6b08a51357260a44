#pragma once

namespace qm {
struct RuntimeHooks;
}

// The character controllers and their trace fields.
void registerControl(qm::RuntimeHooks& hooks);
