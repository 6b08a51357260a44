#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The level mechanisms' sounds, made in code like the other clips: "switch" (a stone
// switch clicking into place), "wind" (a short gust a force zone restarts while the
// character is inside), "laser_charge" (a turret charging), "wall_break" (a wall falling
// apart). Deterministic.
class MechanismSounds {
public:
    static const std::vector<std::string>& names();
    // Mono samples at the synthesiser's rate; empty for an unknown name.
    static std::vector<float> samples(std::string_view name);
};

}  // namespace qm
