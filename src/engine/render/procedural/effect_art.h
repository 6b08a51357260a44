#pragma once

#include <vector>

#include "engine/render/procedural/prop_art.h"

namespace qm {

// Art of the character's effects, painted from code like the props:
//   "JetpackPack"                 the fuel canister worn on the back
//   "FuelBarFill", "FuelBarOutline"  the fuel bar (white, tinted in use; pivot at the left end)
//   "DashArrowHead", "DashDot"    the tip (points up) and the dots of the dash aiming line
//   "LanternFlame_0".."LanternFlame_3"  a flame flip-book for lanterns
class EffectArt {
public:
    static std::vector<ArtPiece> pieces();
};

}  // namespace qm
