#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qm {
class World;
}

// Adds the state of the first ControlledCapsuleCollider in the world to a physics step's
// trace line: pose, velocities, ground, side and ledge context, the last move's collision
// count and the volume guard's flags. Nothing is added when there is no such collider.
void writeColliderTrace(qm::World& world, nlohmann::json& line);
