#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qm {
class World;
}

// The level flow's trace fields, when the scene has a level switcher: "level" (the current
// level number), "respawning", "nowlevel" and "completed" (the stored progress: last
// reached level and number of completed levels) and "dead" (a death was decided in this
// physics step).
void writeLevelsTrace(qm::World& world, nlohmann::json& line);
