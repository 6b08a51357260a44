#include "engine/render/shape_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/parallel_for.h"
#include "engine/render/procedural/noise.h"
#include "engine/render/texture.h"

namespace qm {

namespace {

constexpr float kTwoPi = 6.2831853f;

float smoothstep(float a, float b, float x) {
    const float t = mathf::clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}
float mix(float a, float b, float t) { return a + (b - a) * t; }
int wrap(int i, int n) { return ((i % n) + n) % n; }

// Value noise whose lattice spans the repeat a whole number of times in each direction,
// so it tiles without a seam; the lattice values are worked out once.
class TilingNoise {
public:
    TilingNoise(int cellsX, int cellsY, std::uint32_t seed) : nx_(cellsX), ny_(cellsY), v_(std::size_t(cellsX) * cellsY) {
        for (int y = 0; y < ny_; ++y)
            for (int x = 0; x < nx_; ++x) v_[std::size_t(y) * nx_ + x] = noise::hash(x, y, seed);
    }
    // At a pattern position in world units.
    float at(float x, float y) const {
        const float u = x / ShapePatterns::kPeriodX * nx_, w = y / ShapePatterns::kPeriodY * ny_;
        const float fu = std::floor(u), fw = std::floor(w);
        const int ix = wrap(static_cast<int>(fu), nx_), iy = wrap(static_cast<int>(fw), ny_);
        const int jx = ix + 1 == nx_ ? 0 : ix + 1, jy = iy + 1 == ny_ ? 0 : iy + 1;
        const float tx = u - fu, ty = w - fw;
        const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
        const float a = v_[std::size_t(iy) * nx_ + ix], b = v_[std::size_t(iy) * nx_ + jx];
        const float c = v_[std::size_t(jy) * nx_ + ix], d = v_[std::size_t(jy) * nx_ + jx];
        return mix(mix(a, b, sx), mix(c, d, sx), sy);
    }

private:
    int nx_, ny_;
    std::vector<float> v_;
};

// Four octaves, each twice as fine, halving in weight (sums to at most 0.9375).
class TilingFbm {
public:
    TilingFbm(int cellsX, int cellsY, std::uint32_t seed) {
        for (int i = 0; i < 4; ++i) octaves_.emplace_back(cellsX << i, cellsY << i, seed + 101u * static_cast<std::uint32_t>(i));
    }
    float at(float x, float y) const {
        float s = 0.0f, a = 0.5f;
        for (const TilingNoise& n : octaves_) {
            s += a * n.at(x, y);
            a *= 0.5f;
        }
        return s;
    }

private:
    std::vector<TilingNoise> octaves_;
};

// The noises of every pattern. Cell counts are the repeat times the pattern's frequency
// (per world unit), rounded to whole numbers.
struct Noises {
    TilingNoise mortar{202, 50, 31u};   // 14 per unit
    TilingFbm stoneGrain{72, 18, 37u};  // 5 per unit
    TilingFbm woodGrain{22, 50, 41u};   // 1.5 across, 14 up: long fibres
    TilingFbm plainGrain{43, 11, 43u};  // 3 per unit
    TilingNoise mossTint{158, 40, 47u}; // 11 per unit
    TilingNoise mossLow{33, 2, 53u};    // 2.3 per unit, read between its two rows: smoother
    TilingNoise mossHigh{94, 1, 59u};   // 6.5 per unit, along x only
};

const Noises& noises() {
    static const Noises n;
    return n;
}

float cellHash(int x, int y, std::uint32_t seed) { return noise::hash(x, y, seed); }

std::uint8_t patternByte(float v) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f)); }

}  // namespace

float ShapePatterns::stone(float x, float y) {
    const Noises& n = noises();
    float bx = x / 0.9f;
    const float by = y / 0.45f;
    const float row = std::floor(by);
    bx += static_cast<float>(wrap(static_cast<int>(row), 2)) * 0.5f;
    const float cx = std::floor(bx);
    const float fx = bx - cx, fy = by - row;
    const float edge = std::min(std::min(fx, 1.0f - fx) * 0.9f, std::min(fy, 1.0f - fy) * 0.45f);
    const float mortar = smoothstep(0.015f, 0.045f, edge + (n.mortar.at(x, y) - 0.5f) * 0.02f);
    const float tint = cellHash(wrap(static_cast<int>(cx), 16), wrap(static_cast<int>(row), 8), 29u) * 0.22f - 0.11f;
    const float grain = (n.stoneGrain.at(x, y) - 0.5f) * 0.22f;
    // light from above on every stone, darker lower edge
    const float shade = (1.0f + tint + grain) * mix(0.86f, 1.1f, smoothstep(0.0f, 1.0f, fy));
    return mix(0.45f, shade, mortar);
}

float ShapePatterns::wood(float x, float y) {
    const float py = y / 0.3f;
    const float plank = std::floor(py);
    const float f = py - plank;
    const int p = wrap(static_cast<int>(plank), 12);
    // seven waves across the repeat (about three radians per unit)
    const float wave = kTwoPi * 7.0f / kPeriodX;
    const float grain = std::sin(x * wave + cellHash(p, 1, 61u) * 27.0f + noises().woodGrain.at(x, y) * 6.0f) * 0.06f;
    const float shade = 1.0f + grain + (cellHash(p, 3, 61u) - 0.5f) * 0.16f;
    return mix(0.5f, shade, smoothstep(0.02f, 0.08f, std::min(f, 1.0f - f)));
}

float ShapePatterns::plain(float x, float y) { return 1.0f + (noises().plainGrain.at(x, y) - 0.5f) * 0.08f; }

float ShapePatterns::mossTint(float x, float y) { return noises().mossTint.at(x, y); }

float ShapePatterns::mossDepth(float x) {
    const Noises& n = noises();
    return 0.12f + 0.07f * n.mossLow.at(x, kPeriodY / 4.0f) + 0.22f * std::pow(n.mossHigh.at(x, 0.0f), 4.0f);
}

std::shared_ptr<Texture> ShapePatterns::makeSurfaces() {
    auto texture = std::make_shared<Texture>("ShapeSurfaces", kWidth, kHeight, [](std::vector<std::uint8_t>& rgba) {
        forEachInParallel(kHeight, [&](int j) {
            const float y = (static_cast<float>(j) + 0.5f) * kPeriodY / kHeight;
            for (int i = 0; i < kWidth; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) * kPeriodX / kWidth;
                std::uint8_t* out = &rgba[(std::size_t(j) * kWidth + i) * 4];
                out[0] = patternByte(stone(x, y) / 1.5f);
                out[1] = patternByte(wood(x, y) / 1.5f);
                out[2] = patternByte((plain(x, y) - 0.9f) * 5.0f);
                out[3] = patternByte(mossTint(x, y));
            }
        });
    });
    texture->setWrap(WrapMode::Repeat);
    return texture;
}

std::shared_ptr<Texture> ShapePatterns::makeMossEdge() {
    auto texture = std::make_shared<Texture>("ShapeMossEdge", kWidth, 1, [](std::vector<std::uint8_t>& rgba) {
        for (int i = 0; i < kWidth; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * kPeriodX / kWidth;
            rgba[std::size_t(i) * 4] = patternByte(mossDepth(x) / 0.5f);
            rgba[std::size_t(i) * 4 + 3] = 255;
        }
    });
    texture->setWrap(WrapMode::Repeat);
    return texture;
}

}  // namespace qm
