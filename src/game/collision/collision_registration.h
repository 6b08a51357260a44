#pragma once

namespace qm {
struct RuntimeHooks;
}

// The collision body's components, its trace fields and the debug driver's input-script
// event {"frame": n, "driver": [vx, vy]}, which sets the velocity of every active
// DebugVelocityDriver in the world.
void registerCollision(qm::RuntimeHooks& hooks);
