/*
 * Keeps shader values in three separate maps by name, one for each type. Setters replace an
 * earlier value, getters fall back when the name is absent, and merge lays one block over another.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace qm {

class Texture;

// Named shader values: floats, colours (also used for 4-vectors) and textures. Serves both
// as a material's own values and as per-renderer overrides.
class MaterialPropertyBlock {
public:
    // The maps are independent: the same name can hold a float and a colour at once, and setting
    // one leaves the other.
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    void setColor(const std::string& name, Color c) { colors_[name] = c; }
    // A null texture is stored like any other, so the name then counts as present and the block as
    // not empty.
    void setTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t); }

    float getFloat(std::string_view name, float fallback = 0.0f) const;
    Color getColor(std::string_view name, Color fallback = Color::clear()) const;
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    bool hasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }

    bool empty() const { return floats_.empty() && colors_.empty() && textures_.empty(); }
    void clear();
    // Values of `other` win over ours.
    void merge(const MaterialPropertyBlock& other);

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

private:
    // std::less<> lets find take a string_view without building a std::string; iteration runs in
    // name order.
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace qm
