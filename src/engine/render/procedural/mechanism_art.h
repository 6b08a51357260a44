#pragma once

#include <vector>

#include "engine/render/procedural/prop_art.h"

namespace qm {

// Art of the level mechanisms, painted from code like the props:
//   "SwitchPlate"               a stone pressure plate with a rune (pivot at its bottom)
//   "SpeedButton"               an upright button post; its glow shows waiting or pressed
//   "Fireball"                  the core of a flying fireball (its flames are particles)
//   "Turret"                    a laser turret's housing with its lens
//   "Cracks_1".."Cracks_3"      cracks laid over a breakable wall, light to heavy
//   "SawBlade"                  a spinning trap's blade
//   "Gear"                      a turning cog for decoration
//   "LightStone"                a light of a light chain, dark until its glow lights it
//   "RuneDoor"                  a hidden door panel whose glow comes and goes
//   "Pan"                       a balance pan with its chains
//   "WindStreak"                a particle of a wind zone
class MechanismArt {
public:
    static std::vector<ArtPiece> pieces();
};

}  // namespace qm
