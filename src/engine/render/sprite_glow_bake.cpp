/*
 * Bakes a sprite's glow into a texture of half its resolution. The constructor settles the size
 * and the uv mapping at once but leaves the pixels to a painter that runs when they are first
 * read. That painter samples the sprite's alpha in a ring pattern around each output texel, with
 * the rows spread over parallel work. glowAt uses the same sampler and pattern for a single point,
 * so both agree up to quantising.
 */
#include "engine/render/sprite_glow_bake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/parallel_for.h"
#include "engine/render/sprite.h"

namespace qm {

namespace {

constexpr float kFullTurn = 6.2831853f;
constexpr int kRings = 4;
constexpr int kMaxTaps = 16;

// Alpha of `source` at a point in texels (texel centres at half-texel places), filtered
// as the texture filters, clear outside the sprite's rect.
class AlphaSampler {
public:
    // Keeps a reference to the texture's pixels, so the texture must outlive the sampler. Calling
    // pixels() here also makes a lazily painted source paint itself before the parallel rows read
    // it.
    AlphaSampler(const Texture& source, const Rect& rect)
        : pixels_(source.pixels()), width_(source.width()), height_(source.height()), rect_(rect),
          point_(source.filter() == FilterMode::Point), repeatX_(source.wrap() != WrapMode::Clamp),
          repeatY_(source.wrap() == WrapMode::Repeat) {}

    float at(float x, float y) const {
        if (x < rect_.x || y < rect_.y || x > rect_.x + rect_.width || y > rect_.y + rect_.height) return 0.0f;
        if (point_) return texel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        // Texel centres lie at half places: x = 3.0 gives fx = 2.5, so texels 2 and 3 mix half and
        // half.
        const float fx = x - 0.5f, fy = y - 0.5f;
        const float ix = std::floor(fx), iy = std::floor(fy);
        const float tx = fx - ix, ty = fy - iy;
        const int x0 = static_cast<int>(ix), y0 = static_cast<int>(iy);
        const float top = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * tx;
        const float bottom = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * tx;
        return top + (bottom - top) * ty;
    }

private:
    // The double modulo brings negative places into range: i = -1 with n = 8 gives 7.
    static int place(int i, int n, bool repeat) { return repeat ? ((i % n) + n) % n : std::clamp(i, 0, n - 1); }
    float texel(int x, int y) const {
        const std::size_t i = (std::size_t(place(y, height_, repeatY_)) * width_ + place(x, width_, repeatX_)) * 4 + 3;
        return pixels_[i] * (1.0f / 255.0f);
    }

    const std::vector<std::uint8_t>& pixels_;
    int width_, height_;
    Rect rect_;
    bool point_, repeatX_, repeatY_;
};

struct Tap {
    float dx, dy, weight;
};

// The sprite shader's glow pattern: `taps` samples on each of four rings out to `size`.
std::vector<Tap> tapsOf(float size, int taps) {
    std::vector<Tap> out;
    taps = std::clamp(taps, 1, kMaxTaps);
    for (int r = 1; r <= kRings; ++r) {
        const float rad = size * static_cast<float>(r) / kRings;
        // Weights fall from the inner ring outwards: 1, 0.75, 0.5, 0.25.
        const float w = 1.0f - static_cast<float>(r - 1) / kRings;
        for (int i = 0; i < taps; ++i) {
            // Each ring is turned 0.37 of a tap step further than the last, so the taps do not
            // line up in spokes.
            const float ang = kFullTurn * (static_cast<float>(i) + 0.37f * static_cast<float>(r)) / static_cast<float>(taps);
            out.push_back({std::cos(ang) * rad, std::sin(ang) * rad, w});
        }
    }
    return out;
}

float glowFrom(const AlphaSampler& alpha, const std::vector<Tap>& taps, float x, float y) {
    float g = 0.0f, wsum = 0.0f;
    for (const Tap& t : taps) {
        g += alpha.at(x + t.dx, y + t.dy) * t.weight;
        wsum += t.weight;
    }
    g /= std::max(wsum, 1e-4f);
    // Smoothstep: 0 and 1 stay in place and the ends flatten, so 0.25 becomes about 0.156.
    return g * g * (3.0f - 2.0f * g);
}

}  // namespace

float SpriteGlowBake::glowAt(const Texture& source, const Sprite& sprite, float size, int taps, float x, float y) {
    return glowFrom(AlphaSampler(source, sprite.rect), tapsOf(size, taps), x, y);
}

// The sprite and its texture must not be null, as both are read here straight away.
SpriteGlowBake::SpriteGlowBake(std::shared_ptr<const Sprite> sprite, float size, int taps) {
    const Rect rect = sprite->rect;
    const float margin = std::max(0.0f, size);
    // The glow texture covers the rect grown by the margin, from its top left corner.
    const float left = rect.x - margin, top = rect.y - margin;
    // Rounded up so the whole grown rect is covered: a 33 texel rect with a margin of 8 is 49 wide
    // and takes 25 glow texels.
    const int width = std::max(1, static_cast<int>(std::ceil((rect.width + 2.0f * margin) / kDownscale)));
    const int height = std::max(1, static_cast<int>(std::ceil((rect.height + 2.0f * margin) / kDownscale)));
    const float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
    const float spanX = static_cast<float>(width * kDownscale), spanY = static_cast<float>(height * kDownscale);
    // A source u lies at u * tw texels; taking off left and dividing by the span gives the glow's
    // u. The spans come from the rounded-up counts (50, not 49, in the case above), to match the
    // places the painter samples.
    mapping_ = Color(tw / spanX, th / spanY, -left / spanX, -top / spanY);
    // The lambda holds the sprite by shared pointer, which keeps it alive until the painting is
    // done.
    texture_ = std::make_shared<Texture>(
        sprite->name + "_glow", width, height, [sprite, size, taps, left, top, width](std::vector<std::uint8_t>& rgba) {
            const AlphaSampler alpha(*sprite->texture, sprite->rect);
            const std::vector<Tap> pattern = tapsOf(size, taps);
            // Bytes / 4 / width is the number of rows. Each row writes its own part of rgba, so
            // the rows need no lock.
            forEachInParallel(static_cast<int>(rgba.size() / 4 / width), [&](int j) {
                const float y = top + (static_cast<float>(j) + 0.5f) * kDownscale;
                for (int i = 0; i < width; ++i) {
                    const float x = left + (static_cast<float>(i) + 0.5f) * kDownscale;
                    const float g = glowFrom(alpha, pattern, x, y);
                    std::uint8_t* out = &rgba[(std::size_t(j) * width + i) * 4];
                    // Green and blue keep the zeros that Texture::paint filled in.
                    out[0] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(g) * 255.0f));
                    out[3] = 255;
                }
            });
        });
}

}  // namespace qm
