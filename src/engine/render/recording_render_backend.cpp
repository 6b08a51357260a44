/*
 * Stands in for a device by writing calls down as text lines and keeping whole draw calls, both
 * only when the log is wanted. Nothing is rasterised, so a screen read can only return the last
 * clear colour. The shader support decided in prepareShader is stored on the shader, and blit
 * reads it back to choose what it logs.
 */
#include "engine/render/recording_render_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace qm {

namespace {
std::string targetName(const RenderTexture* t) { return t ? std::to_string(t->id()) : std::string("screen"); }
}  // namespace

void RecordingRenderBackend::note(std::string line) {
    // The log grows across frames until clearLog; beginFrame empties only the kept draws.
    if (keepLog_) log_.push_back(std::move(line));
}

bool RecordingRenderBackend::prepareShader(const Shader& shader) {
    bool ok = std::find(unsupportedShaders.begin(), unsupportedShaders.end(), shader.name()) == unsupportedShaders.end();
    shader.setSupported(ok);
    return ok;
}

void RecordingRenderBackend::setTarget(RenderTexture* target, int, int) {
    if (target) target->bindBackend(this);
    note("target " + targetName(target));
}

void RecordingRenderBackend::clear(Color color) {
    lastClear_ = color;
    note("clear");
}

void RecordingRenderBackend::draw(const DrawCall& call) {
    std::string line = "draw ";
    line += call.shader ? call.shader->name() : std::string("?");
    line += " tex=" + (call.texture ? call.texture->name() : std::string("none"));
    line += " verts=" + std::to_string(call.vertices.size());
    note(std::move(line));
    // The copy owns its vertices, but its shader, texture and properties are still the caller's
    // pointers.
    if (keepLog_) draws_.push_back(call);
}

void RecordingRenderBackend::blit(RenderTexture& src, RenderTexture* dst, const Material* material, int, int) {
    src.bindBackend(this);
    if (dst) dst->bindBackend(this);
    std::string how = "copy";
    // A missing or unsupported shader is logged as a plain copy.
    if (material && material->shader() && material->shader()->isSupported()) how = material->shader()->name();
    note("blit " + targetName(&src) + "->" + targetName(dst) + " " + how);
}

bool RecordingRenderBackend::readScreen(int width, int height, std::vector<std::uint8_t>& rgba) {
    // Negative sizes count as zero and give an empty buffer.
    rgba.assign(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
    // Clamps before scaling so the value fits a byte; 0.5 gives 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = byte(lastClear_.r);
        rgba[i + 1] = byte(lastClear_.g);
        rgba[i + 2] = byte(lastClear_.b);
        // Opaque whatever alpha the clear colour had.
        rgba[i + 3] = 255;
    }
    return true;
}

}  // namespace qm
