#pragma once

namespace qm {
class World;
}

// Drives the main camera's brightness pass from the brightness option.
class BrightnessControl {
public:
    // False when the main camera has no brightness pass.
    static bool apply(qm::World& world, float brightness);
};
