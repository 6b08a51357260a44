/*
 * Supplies screen effects with a cached material and disables the component at start where image
 * effects are unsupported. The caller owns the unique_ptr; the raw pointer returned is valid until
 * a later call replaces or drops that material.
 */
#include "game/presentation/post_effects_base.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

qm::Material* PostEffectsBase::CheckShaderAndCreateMaterial(const std::shared_ptr<const qm::Shader>& a_Shader,
                                                           std::unique_ptr<qm::Material>& a_Material) {
    if (!a_Shader) return nullptr;
    // Reuse compares shader pointers, so an equal shader held in another object gets a new
    // material.
    if (a_Shader->isSupported() && a_Material && a_Material->shader() == a_Shader) return a_Material.get();
    if (!a_Shader->isSupported()) {
        a_Material.reset();
        return nullptr;
    }
    a_Material = std::make_unique<qm::Material>(a_Shader);
    a_Material->hideAndDontSave = true;
    return a_Material.get();
}

void PostEffectsBase::start() {
    if (qm::ImageEffects::supported(world())) return;
    qm::Log::warning("This platform does not support image effects or render textures.");
    setEnabled(false);
}
