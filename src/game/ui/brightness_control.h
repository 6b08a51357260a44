#pragma once

namespace qm {
class World;
}

// Drives the main camera's brightness pass (the component "BrightnessSaturationAndContrast"
// and its "brightness" field) from the brightness option. The pass belongs to the visual
// effects, so it is reached through its declared fields rather than its header.
class BrightnessControl {
public:
    static constexpr const char* kPassType = "BrightnessSaturationAndContrast";
    static constexpr const char* kField = "brightness";

    // False when the main camera has no such pass.
    static bool apply(qm::World& world, float brightness);
};
