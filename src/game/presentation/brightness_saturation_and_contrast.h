#pragma once

#include <memory>
#include <string>

#include "game/presentation/post_effects_base.h"

namespace qm {
class Material;
}

// The full-screen brightness, saturation and contrast pass on the main camera of every
// scene, driven by the brightness option. 1 leaves a factor as it is; with all three at 1
// the pass stays out of the chain, since it would change nothing. A shader the device
// cannot run leaves the frame as a plain copy.
class BrightnessSaturationAndContrast final : public PostEffectsBase {
    QM_COMPONENT(BrightnessSaturationAndContrast)

public:
    BrightnessSaturationAndContrast();
    ~BrightnessSaturationAndContrast() override;

    // The range each factor is held to.
    static constexpr float kMinFactor = 0.0f;
    static constexpr float kMaxFactor = 3.0f;

    // Shader by name in the renderer's library.
    std::string briSatConShader = "brightness-saturation-contrast";
    float brightness = 1.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;

    void SetBrightness(float a_Value);
    void SetSaturation(float a_Value);
    void SetContrast(float a_Value);

    // CheckShaderAndCreateMaterial of the shader, kept in briSatConMaterial.
    qm::Material* material();

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    bool hasImagePass() const override;
    void onRenderImage(qm::RenderTexture& src, qm::RenderTexture& dst) override;

private:
    std::unique_ptr<qm::Material> briSatConMaterial;
};
