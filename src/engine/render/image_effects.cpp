/*
 * Answers for screen effects through the world's renderer: its backend must support both image
 * effects and render targets, and shaders are looked up by name in its library.
 */
#include "engine/render/image_effects.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace qm {

bool ImageEffects::supported(World& world) {
    Renderer* renderer = world.system<Renderer>();
    if (!renderer) return true;
    return renderer->backend().supportsImageEffects() && renderer->backend().supportsRenderTargets();
}

std::shared_ptr<const Shader> ImageEffects::findShader(World& world, std::string_view name) {
    Renderer* renderer = world.system<Renderer>();
    return renderer ? renderer->shaders().find(name) : nullptr;
}

}  // namespace qm
