#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/material_property_block.h"
#include "engine/render/shader.h"

namespace qm {

class RenderTexture;

// A shader plus its named values.
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<const Shader> s) { shader_ = std::move(s); }

    void setFloat(const std::string& name, float v) { properties_.setFloat(name, v); }
    void setColor(const std::string& name, Color c) { properties_.setColor(name, c); }
    void setTexture(const std::string& name, std::shared_ptr<Texture> t) { properties_.setTexture(name, std::move(t)); }
    float getFloat(std::string_view name, float fallback = 0.0f) const { return properties_.getFloat(name, fallback); }
    Color getColor(std::string_view name, Color fallback = Color::clear()) const {
        return properties_.getColor(name, fallback);
    }

    // Render targets bound by name ("_AccumTex"); they must outlive the draw.
    void setRenderTexture(const std::string& name, RenderTexture* target);
    RenderTexture* getRenderTexture(std::string_view name) const;
    const std::map<std::string, RenderTexture*, std::less<>>& renderTextures() const { return targets_; }

    const MaterialPropertyBlock& properties() const { return properties_; }
    MaterialPropertyBlock& properties() { return properties_; }

    // Made at run time: not part of any scene and not saved with it.
    bool hideAndDontSave = false;

private:
    std::shared_ptr<const Shader> shader_;
    MaterialPropertyBlock properties_;
    std::map<std::string, RenderTexture*, std::less<>> targets_;
};

}  // namespace qm
