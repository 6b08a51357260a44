#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/shape_patterns.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_glow_bake.h"
#include "engine/render/texture.h"

namespace qm {
namespace {

// The surface patterns repeat without a seam, stay within what their bytes can hold, and
// the painted texture holds them at its texel centres.
TEST(ShapePatternsTest, RepeatSeamlesslyWithinTheirStoredRange) {
    using P = ShapePatterns;
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 40; ++i) {
        // Off the stone and plank edges, where a rounding could pick the neighbour.
        const float x = -20.0f + i * 1.013f + 0.21f, y = -5.0f + i * 0.377f + 0.11f;
        for (auto [dx, dy] : {std::pair{P::kPeriodX, 0.0f}, {0.0f, P::kPeriodY}, {-3 * P::kPeriodX, 2 * P::kPeriodY}}) {
            EXPECT_NEAR(P::stone(x, y), P::stone(x + dx, y + dy), 2e-3f) << x << " " << y;
            EXPECT_NEAR(P::wood(x, y), P::wood(x + dx, y + dy), 2e-3f) << x << " " << y;
            EXPECT_NEAR(P::plain(x, y), P::plain(x + dx, y + dy), 2e-3f);
            EXPECT_NEAR(P::mossTint(x, y), P::mossTint(x + dx, y + dy), 2e-3f);
            EXPECT_NEAR(P::mossDepth(x), P::mossDepth(x + dx), 2e-3f);
        }
        const float s = P::stone(x, y);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 1.5f);
        EXPECT_GT(P::wood(x, y), 0.0f);
        EXPECT_LE(P::wood(x, y), 1.5f);
        EXPECT_GE(P::plain(x, y), 0.9f);
        EXPECT_LE(P::plain(x, y), 1.1f);
        EXPECT_GE(P::mossDepth(x), 0.0f);
        EXPECT_LE(P::mossDepth(x), 0.5f);
    }
    EXPECT_GT(hi - lo, 0.2f) << "the stones are all one shade";

    auto surfaces = P::makeSurfaces();
    ASSERT_EQ(surfaces->wrap(), WrapMode::Repeat);
    for (auto [i, j] : {std::pair{0, 0}, {517, 33}, {P::kWidth - 1, P::kHeight - 1}}) {
        const float x = (i + 0.5f) * P::kPeriodX / P::kWidth, y = (j + 0.5f) * P::kPeriodY / P::kHeight;
        const Color c = surfaces->pixel(i, j);
        EXPECT_NEAR(c.r * 1.5f, P::stone(x, y), 0.01f);
        EXPECT_NEAR(c.g * 1.5f, P::wood(x, y), 0.01f);
        EXPECT_NEAR(c.b * 0.2f + 0.9f, P::plain(x, y), 0.01f);
        EXPECT_NEAR(c.a, P::mossTint(x, y), 0.01f);
    }
}

// A strip of two 12 x 16 frames: the left one a 4 x 4 opaque block, the right one opaque.
std::shared_ptr<Sprite> stripFrame() {
    auto texture = std::make_shared<Texture>("strip", 24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool block = x >= 4 && x < 8 && y >= 6 && y < 10;
            texture->setPixel(x, y, Color(1, 1, 1, (block || x >= 12) ? 1.0f : 0.0f));
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "left";
    sprite->texture = texture;
    sprite->rect = {0, 0, 12, 16};
    return sprite;
}

TEST(SpriteGlowBakeTest, GlowsAroundTheFrameOnlyAndMapsItsUvs) {
    auto sprite = stripFrame();
    const float size = 3.0f;
    const int taps = 12;
    SpriteGlowBake bake(sprite, size, taps);
    const Texture& source = *sprite->texture;
    // Stronger over the block than beside it, nothing far from it, and the opaque
    // neighbour frame lends no light to taps that stay a texel inside the frame's edge.
    const float near = SpriteGlowBake::glowAt(source, *sprite, size, taps, 9.0f, 8.0f);
    EXPECT_GT(near, 0.05f);
    EXPECT_GT(SpriteGlowBake::glowAt(source, *sprite, size, taps, 6.0f, 8.0f), near);
    EXPECT_EQ(SpriteGlowBake::glowAt(source, *sprite, size, taps, 8.5f, 1.0f), 0.0f);
    EXPECT_EQ(SpriteGlowBake::glowAt(source, *sprite, size, taps, 1.0f, 14.0f), 0.0f);

    // The glow texture covers the frame grown by the glow's reach, at half resolution.
    const Texture& glow = *bake.texture();
    EXPECT_EQ(glow.width(), 9);  // (12 + 2 * 3) / 2
    EXPECT_EQ(glow.height(), 11);
    const Color m = bake.uvMapping();
    auto glowUv = [&](float u, float v) { return std::pair{u * m.r + m.b, v * m.g + m.a}; };
    auto [u0, v0] = glowUv(-size / 24.0f, -size / 16.0f);
    EXPECT_NEAR(u0, 0.0f, 1e-6f);
    EXPECT_NEAR(v0, 0.0f, 1e-6f);
    auto [u1, v1] = glowUv((12.0f + size) / 24.0f, (16.0f + size) / 16.0f);
    EXPECT_NEAR(u1, 1.0f, 1e-6f);
    EXPECT_NEAR(v1, 22.0f / 22.0f, 0.05f);
    // Each texel holds the glow at its centre: texel (4, 4) is source texel place (6, 6).
    EXPECT_NEAR(glow.pixel(4, 4).r, SpriteGlowBake::glowAt(source, *sprite, size, taps, 6.0f, 6.0f), 1.0f / 255);
}

}  // namespace
}  // namespace qm
