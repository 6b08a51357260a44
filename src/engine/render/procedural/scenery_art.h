#pragma once

#include <vector>

#include "engine/render/procedural/prop_art.h"

namespace qm {

// The three settings' art, painted from code with plain pixel loops (deterministic):
//   skins "ForestEarth", "CaveRock", "CanopyBark" (repeat both ways), top edges
//   "ForestTop", "CaveTop", "CanopyTop", decoration atlases "ForestDecor", "CaveDecor",
//   "CanopyDecor" (4 x 2 cells of 128 pixels), backdrop layers "ForestHills",
//   "ForestTrees", "ForestNear", "CaveFar", "CaveMid", "CaveNear", "CanopyStars",
//   "CanopyFar", "CanopyMid", "CanopyWind", "CanopyVines", the water's "WaterShimmer", and
//   the level cards "LevelCardForest01".."LevelCardCanopy40" (the setting and the level's
//   number, 1-based).
class SceneryArt {
public:
    static constexpr int kDecorCell = 128;
    static constexpr int kDecorColumns = 4;
    static constexpr int kDecorRows = 2;
    static constexpr int kCardNumbers = 40;

    static std::vector<ArtPiece> pieces();
};

}  // namespace qm
