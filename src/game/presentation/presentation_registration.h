#pragma once

namespace qm {
struct RuntimeHooks;
}

// Camera tracking, camera zones, the sprite animator and the character's overlay section.
void registerPresentation(qm::RuntimeHooks& hooks);
