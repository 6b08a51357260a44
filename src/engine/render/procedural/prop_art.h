#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/procedural/pixel_canvas.h"

namespace qm {

// Level props, particles, clouds and the night backdrop, painted from code. Every entry
// is deterministic: the same pixels on every run.
struct ArtPiece {
    std::string name;
    int width;
    int height;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 128.0f;
    bool repeat = false;  // tiles horizontally (backdrop layers)
    std::function<void(PixelCanvas&)> paint;
    bool mipmaps = true;  // false: only ever drawn larger than painted (Texture::setMipmapped)
    bool repeatVertical = false;  // with `repeat`: tiles both ways (fills)
};

class PropArt {
public:
    // Checkpoint markers, lanterns, springs, laser emitters, clouds.
    static std::vector<ArtPiece> props();
    // "Fire", "Rain", "Spark", "Soft", "Dust", "Bubble", "Ember", "Smoke", "Mote".
    static std::vector<ArtPiece> particles();
    // "Sky", "Moon", "Mountains", "Forest", "Stars".
    static std::vector<ArtPiece> backdrop();
    // "White", "Circle", "JoystickRing", "JoystickKnob".
    static std::vector<ArtPiece> basics();
};

}  // namespace qm
