#pragma once

#include <cstdint>

namespace qm {

// A small deterministic generator per emitter, so runs repeat exactly.
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed = 1u) { reseed(seed); }
    void reseed(std::uint32_t seed) { state_ = seed ? seed : 0x9E3779B9u; }
    std::uint32_t next() {
        std::uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }
    // Uniform in [0, 1).
    float value() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }

private:
    std::uint32_t state_;
};

}  // namespace qm
