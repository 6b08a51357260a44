/*
 * Turns integer lattice points into repeatable pseudo-random numbers and builds smooth noise from
 * them. hash() gives one value per point, value() blends the four around a position, and fbm()
 * sums several layers of value() at rising frequency and falling strength.
 */
#include "engine/render/procedural/noise.h"

#include <cmath>

namespace qm::noise {

float hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 374761393u + static_cast<std::uint32_t>(x) * 668265263u + static_cast<std::uint32_t>(y) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so the result covers 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

float value(float x, float y, std::uint32_t seed) {
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    float fx = x - ix;
    float fy = y - iy;
    float ux = fx * fx * (3.0f - 2.0f * fx);
    float uy = fy * fy * (3.0f - 2.0f * fy);
    float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

float fbm(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, keeps the result within 0 to 1;
    // octaves must be at least 1.
    return sum / norm;
}

}  // namespace qm::noise
