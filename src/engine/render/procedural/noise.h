#pragma once

#include <cstdint>

namespace qm::noise {

// Deterministic hash noise for procedural art: same inputs, same pixels, every run.
float hash(int x, int y, std::uint32_t seed);
float value(float x, float y, std::uint32_t seed);
float fbm(float x, float y, std::uint32_t seed, int octaves = 4);

}  // namespace qm::noise
