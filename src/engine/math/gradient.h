#pragma once

#include <vector>

#include "engine/math/color.h"

namespace qm {

struct GradientColorKey {
    Color color;  // its alpha is ignored: alpha comes from the alpha keys
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

// A colour ramp over 0..1 with separate colour and alpha keys.
class Gradient {
public:
    std::vector<GradientColorKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    GradientMode mode = GradientMode::Blend;

    // t is clamped to 0..1. Blend: linear between the neighbouring keys; Fixed: the first key
    // at or after t (the last key beyond it). Keys need not be sorted. No colour keys give
    // white, no alpha keys give alpha 1.
    Color evaluate(float t) const;
};

}  // namespace qm
