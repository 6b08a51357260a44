#pragma once

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace qm {

// One live particle, simulated in world space.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;   // start size; the size curve scales it over the life
    Color color = Color::white();
    float spin = 0.0f;   // degrees, for sprites that turn
};

}  // namespace qm
