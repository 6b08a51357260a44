#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader.h"

namespace qm {

class RenderBackend;

// Shaders by name: the built-in ones and any that code adds. Each is compiled by the
// backend as it is added, which settles `isSupported()`.
class ShaderLibrary {
public:
    explicit ShaderLibrary(RenderBackend& backend);

    // Null when no shader has that name.
    std::shared_ptr<const Shader> find(std::string_view name) const;
    // Replaces a shader of the same name.
    std::shared_ptr<const Shader> add(std::shared_ptr<Shader> shader);

private:
    RenderBackend& backend_;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
};

}  // namespace qm
