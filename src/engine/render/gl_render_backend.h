#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace qm {

class RenderTexture;

// Draws through OpenGL 3.3 core (functions loaded by libepoxy). Needs a current context
// for its whole life; device objects of textures, shaders and targets that outlive it are
// dropped without GL calls.
class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    bool prepareShader(const Shader& shader) override;
    void beginFrame() override;
    bool supportsRenderTargets() const override { return true; }
    bool supportsImageEffects() const override { return true; }
    void setTarget(RenderTexture* target, int screenWidth, int screenHeight) override;
    void clear(Color color) override;
    void setViewProjection(const Mat4& viewProjection) override { viewProj_ = viewProjection; }
    void setTime(float seconds) override { time_ = seconds; }
    void draw(const DrawCall& call) override;
    void blit(RenderTexture& src, RenderTexture* dst, const Material* material, int screenWidth,
              int screenHeight) override;
    bool readScreen(int width, int height, std::vector<std::uint8_t>& rgba) override;

    // Draw calls since the last target change to the screen (debug overlay figure).
    int drawCallsLastFrame() const { return drawsLastFrame_; }

private:
    struct Program;
    Program* programOf(const Shader& shader);
    unsigned textureId(const Texture* texture);
    void uploadMipLevels(const Texture& texture);
    unsigned targetTexture(RenderTexture& target);
    void bindTargetFramebuffer(RenderTexture* target, int screenWidth, int screenHeight);
    void applyValues(Program& program, const MaterialPropertyBlock* values, const Material* material, int& unit);
    void setBlend(BlendMode mode);

    std::shared_ptr<bool> alive_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;
    std::unique_ptr<RenderTexture> scratch_;
    std::shared_ptr<Shader> copyShader_;
    Mat4 viewProj_;
    float time_ = 0.0f;
    int drawCount_ = 0;
    int drawsLastFrame_ = 0;
};

}  // namespace qm
