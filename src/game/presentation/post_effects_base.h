#pragma once

#include <memory>

#include "engine/core/component.h"

namespace qm {
class Material;
class Shader;
}  // namespace qm

// Base of the screen effects on a camera. At start it makes sure the device runs image
// passes into render targets, and otherwise warns once and switches the effect off.
class PostEffectsBase : public qm::Component {
public:
    // Data-file name for handle fields of this abstract type.
    static constexpr const char* kTypeName = "PostEffectsBase";

    // The material to draw `a_Shader` with, kept in `a_Material`: none without a shader or
    // when the device cannot run it (the material is dropped then); the material already
    // held when it uses that shader; otherwise a new one made at run time, never saved.
    qm::Material* CheckShaderAndCreateMaterial(const std::shared_ptr<const qm::Shader>& a_Shader,
                                               std::unique_ptr<qm::Material>& a_Material);

    void start() override;

protected:
    PostEffectsBase() = default;
};
