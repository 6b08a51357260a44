/*
 * Hands the given brightness unchanged to the pass on the main camera; having no main camera also
 * returns false, and nothing is set.
 */
#include "game/ui/brightness_control.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/presentation/brightness_saturation_and_contrast.h"

bool BrightnessControl::apply(qm::World& world, float brightness) {
    qm::Camera* camera = qm::Camera::main(world);
    auto* pass = camera ? camera->getComponent<BrightnessSaturationAndContrast>() : nullptr;
    if (!pass) return false;
    pass->SetBrightness(brightness);
    return true;
}
