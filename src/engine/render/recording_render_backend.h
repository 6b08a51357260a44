#pragma once

#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace qm {

// A device-free backend: every call becomes a line of `log()` ("target screen",
// "clear", "draw sprite tex=Idle_0 verts=6", "blit 3->4 brightness-saturation-contrast",
// "blit 4->screen copy"), shaders compile unless their name is listed as unsupported.
// Used by headless tests and by worlds that have no window.
class RecordingRenderBackend final : public RenderBackend {
public:
    explicit RecordingRenderBackend(bool keepLog = true) : keepLog_(keepLog) {}

    std::vector<std::string> unsupportedShaders;
    bool renderTargets = true;

    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Draw calls of the last frame, kept whole for inspection.
    const std::vector<DrawCall>& draws() const { return draws_; }

    bool prepareShader(const Shader& shader) override;
    void beginFrame() override { draws_.clear(); }
    bool supportsRenderTargets() const override { return renderTargets; }
    bool supportsImageEffects() const override { return renderTargets; }
    void setTarget(RenderTexture* target, int screenWidth, int screenHeight) override;
    void clear(Color color) override;
    void setViewProjection(const Mat4&) override {}
    void setTime(float) override {}
    void draw(const DrawCall& call) override;
    void blit(RenderTexture& src, RenderTexture* dst, const Material* material, int screenWidth,
              int screenHeight) override;
    bool readScreen(int width, int height, std::vector<std::uint8_t>& rgba) override;

private:
    void note(std::string line);
    bool keepLog_;
    std::vector<std::string> log_;
    std::vector<DrawCall> draws_;
    Color lastClear_ = Color::black();
};

}  // namespace qm
