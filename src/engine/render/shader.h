#pragma once

#include <memory>
#include <string>

#include "engine/render/gpu_resource.h"

namespace qm {

// What a shader draws: scene geometry (vertices from renderers, the camera's view and
// projection) or a full-screen image pass (reads "_MainTex", writes every pixel).
enum class ShaderKind { Scene, ImagePass };

// GLSL 3.30 program sources with a name that scenes and code look it up by. Scene
// shaders receive: position, texcoord, colour and a free 4-vector per vertex; "uViewProj";
// "_MainTex" with "_MainTex_TexelSize" (1/w, 1/h, w, h); "_Time" (seconds). Material and
// renderer values arrive as uniforms of the same name (float, vec4, sampler2D).
class Shader {
public:
    Shader(std::string name, ShaderKind kind, std::string vertexSource, std::string fragmentSource);

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }

    // Whether the device can run it; settled by the backend when the shader is registered.
    bool isSupported() const { return supported_; }
    void setSupported(bool s) const { supported_ = s; }

    GpuResource* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }

private:
    std::string name_;
    ShaderKind kind_;
    std::string vertex_;
    std::string fragment_;
    mutable bool supported_ = false;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace qm
