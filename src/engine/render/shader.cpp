/*
 * Stores a shader's name, kind and sources; construction compiles nothing and leaves
 * `isSupported()` false.
 */
#include "engine/render/shader.h"

namespace qm {

Shader::Shader(std::string name, ShaderKind kind, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), kind_(kind), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)) {}

}  // namespace qm
