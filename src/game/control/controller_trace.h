#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qm {
class World;
}

// Adds the state of the first character controller in the world to a physics step's trace
// line: running module, animation state, movement input, its discrete direction, the jump
// cache, the movement lock and whether play runs. Nothing when there is no controller.
void writeControllerTrace(qm::World& world, nlohmann::json& line);
