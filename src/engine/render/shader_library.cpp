/*
 * Registers shaders by name, passing each through the backend before storing it.
 */
#include "engine/render/shader_library.h"

#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/render_backend.h"

namespace qm {

ShaderLibrary::ShaderLibrary(RenderBackend& backend) : backend_(backend) {
    for (auto& s : makeBuiltinShaders()) add(std::move(s));
}

std::shared_ptr<const Shader> ShaderLibrary::find(std::string_view name) const {
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second;
}

std::shared_ptr<const Shader> ShaderLibrary::add(std::shared_ptr<Shader> shader) {
    // An unsupported shader is still stored, so callers of `find` have to check `isSupported()` as
    // well as null.
    if (!backend_.prepareShader(*shader)) Log::warning("Shader '" + shader->name() + "' is not supported here");
    // Copied first because the next line moves `shader` away.
    std::string name = shader->name();
    shaders_[name] = std::move(shader);
    return shaders_[name];
}

}  // namespace qm
