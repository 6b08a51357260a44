#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace qm {

struct Sprite;

// The light a sprite's glow spills around it, worked out once into a texture instead of
// by dozens of texture taps on every pixel of every frame. R holds the smoothed share of
// nearby opaque texels the sprite shader's glow is made of: rings of `taps` samples out
// to `size` texels, nearer rings weighing more, texels outside the sprite's rect clear.
//
// The glow is smooth, so the texture has one texel for two by two of the sprite's.
class SpriteGlowBake {
public:
    SpriteGlowBake(std::shared_ptr<const Sprite> sprite, float size, int taps);

    // Painted on first use (a backend uploading it).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Turns a uv of the sprite's texture into one of the glow's: uv * (x, y) + (z, w).
    Color uvMapping() const { return mapping_; }

    // The glow's value (0 to 1) at a point of the sprite's texture, in texels from its top
    // left, as the texture holds it before quantising.
    static float glowAt(const Texture& source, const Sprite& sprite, float size, int taps, float x, float y);

    static constexpr int kDownscale = 2;

private:
    std::shared_ptr<Texture> texture_;
    Color mapping_;
};

}  // namespace qm
