#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace qm {
class Material;
class RenderTexture;
}  // namespace qm

// The screen after-image: every frame is blended over an accumulation of the frames before
// it (blurAmount of the old image stays), so moving things leave a soft smear. Runs on the
// quality levels that allow after-images. The accumulation is the pass's result.
class canYing final : public qm::Component {
    QM_COMPONENT(canYing)

public:
    canYing();
    ~canYing() override;

    float blurAmount = 0.8f;
    // Shader by name in the renderer's library; it reads "_AccumTex" and "_AccumAmt".
    std::string shader = "after-image";

    const qm::Material* GetMaterial() const { return mat.get(); }
    const qm::RenderTexture* GetAccumTexture() const { return accumTexture.get(); }

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    bool hasImagePass() const override;
    void onRenderImage(qm::RenderTexture& src, qm::RenderTexture& dst) override;
    // The blend stays in accumTexture, where the chain reads it: no copy into dst.
    qm::RenderTexture* imagePassResult() override { return accumTexture.get(); }

private:
    void CreateMaterial();

    std::unique_ptr<qm::Material> mat;
    std::unique_ptr<qm::RenderTexture> accumTexture;
    // Last frame's accumulation: the blend reads it and writes accumTexture, so no target is
    // read while it is drawn into (which would cost the device a copy each frame).
    std::unique_ptr<qm::RenderTexture> m_Previous;
    std::int64_t m_LastFrame = -1;
};
