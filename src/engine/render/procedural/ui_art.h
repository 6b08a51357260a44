#pragma once

#include <vector>

#include "engine/render/procedural/prop_art.h"

namespace qm {

// The menus' art, painted from code like the rest:
//   "UiPanel", "UiButton", "UiFrame" (rounded boxes for sliced drawing, 16 px borders),
//   "UiTrack", "UiFill" (slider bar), "UiCheck", "UiArrow", "LevelCard" (the picture of a
//   level card until the levels' own pictures exist), "AppIcon" (256 x 256, the moth on
//   the moon), the menu's background video "MenuBackdrop_0" .. "MenuBackdrop_11", and the
//   tutorial's gesture hints "HintFinger" (a hand, the pivot at its fingertip) and "HintTap".
class UiArt {
public:
    static constexpr int kBackdropFrames = 12;

    static std::vector<ArtPiece> pieces();
    // The icon alone (the desktop entry's icon is written from it).
    static ArtPiece icon();
};

}  // namespace qm
