/*
 * Looks up, clears and merges named shader values held in one map per type. Lookups add no entry
 * for a missing name.
 */
#include "engine/render/material_property_block.h"

namespace qm {

float MaterialPropertyBlock::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color MaterialPropertyBlock::getColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

// Null means either no entry or an entry holding null; hasTexture tells them apart.
std::shared_ptr<Texture> MaterialPropertyBlock::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void MaterialPropertyBlock::clear() {
    floats_.clear();
    colors_.clear();
    textures_.clear();
}

// Adds and overwrites but removes nothing: {a: 1, b: 2} merged with {b: 3} gives {a: 1, b: 3}.
void MaterialPropertyBlock::merge(const MaterialPropertyBlock& other) {
    for (const auto& [k, v] : other.floats_) floats_[k] = v;
    for (const auto& [k, v] : other.colors_) colors_[k] = v;
    for (const auto& [k, v] : other.textures_) textures_[k] = v;
}

}  // namespace qm
