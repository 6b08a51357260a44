/*
 * Binds render targets by name without owning them; setting null removes the entry, so a null
 * lookup means nothing is bound.
 */
#include "engine/render/material.h"

namespace qm {

void Material::setRenderTexture(const std::string& name, RenderTexture* target) {
    if (target)
        targets_[name] = target;
    else
        targets_.erase(name);
}

RenderTexture* Material::getRenderTexture(std::string_view name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : it->second;
}

}  // namespace qm
