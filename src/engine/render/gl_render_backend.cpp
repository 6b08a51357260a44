/*
 * Mirrors shaders, textures and render targets as OpenGL objects on first use, then draws triangle
 * lists and full-screen passes with them. Each device object is stored on the engine object it
 * mirrors and watches the backend's alive_ token to learn whether GL may still be called. draw and
 * blit both get programs from programOf, images from textureId or targetTexture, and uniform
 * values from applyValues. They share GL's global binding state, so the order of binds matters:
 * texture unit 0 belongs to _MainTex, and further samplers take units from 1 upwards.
 */
#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/parallel_for.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace qm {

namespace {

// Made and filled by textureId. An id of 0 means no GL texture was created.
struct GlTexture final : GpuResource {
    std::weak_ptr<bool> alive;
    GLuint id = 0;
    ~GlTexture() override {
        if (!alive.expired() && id) glDeleteTextures(1, &id);
    }
};

// Pairs a framebuffer with the colour texture attached to it. targetTexture creates both together,
// so a target that has this object can be drawn to and sampled.
struct GlTarget final : GpuResource {
    std::weak_ptr<bool> alive;
    GLuint fbo = 0;
    GLuint color = 0;
    ~GlTarget() override {
        if (alive.expired()) return;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
    }
};

// Returns 0 after logging when compilation fails, and programOf takes 0 to mean there is nothing
// to link. The failed shader object is deleted here, so the caller only has to delete non-zero
// results.
GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::warning("Shader '" + name + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// A linked program with its active uniforms by name. An id of 0 records a failed build, which
// keeps programOf from compiling the same broken source on every draw. The type is kept so that
// applyValues can choose a fitting default for uniforms that were given no value.
struct GlRenderBackend::Program final : GpuResource {
    struct Uniform {
        GLint location;
        GLenum type;
    };
    std::weak_ptr<bool> alive;
    GLuint id = 0;
    std::map<std::string, Uniform, std::less<>> uniforms;
    ~Program() override {
        if (!alive.expired() && id) glDeleteProgram(id);
    }
};

GlRenderBackend::GlRenderBackend() : alive_(std::make_shared<bool>(true)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The four attribute locations and their float counts (3, 2, 4, 4) must agree with both the
    // Vertex struct and the shaders' inputs. The vertex array remembers this layout together with
    // vbo_, so draw only has to bind it.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p0)));
    glBindVertexArray(0);
    // The core profile requires a bound vertex array for drawing, even for blit, which feeds no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);

    // One opaque white texel stands in for a missing texture: multiplying by it leaves a colour
    // unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With no depth test, later draws cover earlier ones, and with no culling the winding of
    // triangles does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

GlRenderBackend::~GlRenderBackend() {
    // These two own device objects that check alive_ in their destructors, so they must go before
    // the token is reset; afterwards they would skip their GL deletes.
    scratch_.reset();
    copyShader_.reset();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &emptyVao_);
    alive_.reset();
}

// Builds the program now instead of at the first draw and records the outcome on the shader, where
// blit looks before it picks a material's shader.
bool GlRenderBackend::prepareShader(const Shader& shader) {
    shader.setSupported(programOf(shader) != nullptr);
    return shader.isSupported();
}

// Returns the cached program, or builds and caches it on the first call. Failure is cached as well
// and gives null, so its warning is logged once per shader and later calls return at once.
GlRenderBackend::Program* GlRenderBackend::programOf(const Shader& shader) {
    if (auto* p = dynamic_cast<Program*>(shader.gpu())) return p->id ? p : nullptr;
    auto program = std::make_unique<Program>();
    program->alive = alive_;
    GLuint vs = compile(GL_VERTEX_SHADER, shader.vertexSource(), shader.name());
    GLuint fs = compile(GL_FRAGMENT_SHADER, shader.fragmentSource(), shader.name());
    if (vs && fs) {
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) {
            program->id = id;
            GLint count = 0;
            glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
            for (GLint i = 0; i < count; ++i) {
                char name[128];
                GLint size = 0;
                GLenum type = 0;
                glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
                // Looking the locations up once here spares a driver query for each value set
                // during drawing.
                program->uniforms[name] = {glGetUniformLocation(id, name), type};
            }
        } else {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Log::warning("Shader '" + shader.name() + "' does not link: " + log);
            glDeleteProgram(id);
        }
    }
    // A linked program no longer needs its shader objects. GL only marks an attached shader for
    // deletion and frees it together with the program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    // The pointer is taken before ownership moves to the shader, which keeps the program alive
    // from then on.
    Program* raw = program.get();
    shader.setGpu(std::move(program));
    return raw->id ? raw : nullptr;
}

// Leaves the texture bound on the active unit, so callers select the unit first. Null binds the
// white texel.
unsigned GlRenderBackend::textureId(const Texture* texture) {
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        return whiteTexture_;
    }
    auto* gl = dynamic_cast<GlTexture*>(texture->gpu());
    if (!gl) {
        auto owned = std::make_unique<GlTexture>();
        owned->alive = alive_;
        glGenTextures(1, &owned->id);
        gl = owned.get();
        texture->setGpu(std::move(owned));
    }
    glBindTexture(GL_TEXTURE_2D, gl->id);
    // Pixels are sent again only when the version has moved on since the last upload. Filter and
    // wrap settings travel with them, so they too reach GL only on an upload.
    if (texture->uploadedVersion() != texture->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        bool mips = texture->filter() == FilterMode::Trilinear && texture->mipmapped();
        // 1000 is OpenGL's default maximum level, in effect no limit, while 0 confines sampling to
        // the base image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
        if (mips) uploadMipLevels(*texture);
        GLint mag = texture->filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // Trilinear filtering without mip levels falls back to plain linear.
        GLint min = texture->filter() == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        // Clamp holds both axes at the edge and Repeat tiles both. Another mode tiles horizontally
        // and clamps vertically.
        GLint wrapS = texture->wrap() == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        GLint wrapT = texture->wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
        texture->markUploaded();
    }
    return gl->id;
}

// Every smaller level down to 1 x 1, each the two-by-two average of the one above (an edge
// texel of an odd size stands in for its missing neighbour), worked out here: the driver's
// own mipmap generation renders each level through a compiled shader, which a software
// rasteriser pays for dearly at start-up.
void GlRenderBackend::uploadMipLevels(const Texture& texture) {
    // Works on a copy, so the texture's own pixels stay as they are while above and below trade
    // places from level to level.
    std::vector<std::uint8_t> above = texture.pixels(), below;
    int w = texture.width(), h = texture.height();
    for (int level = 1; w > 1 || h > 1; ++level) {
        // Each side halves but never drops under 1: an 8 by 2 image gives 4 by 1, 2 by 1 and 1 by
        // 1. Once the height is 1, y0 and y1 both clamp to row 0 and that row is counted twice.
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.assign(static_cast<std::size_t>(nw) * nh * 4, 0);
        // Rows can run in parallel because each writes only its own part of below and merely reads
        // above. The GL upload stays outside, on the thread that has the context.
        forEachInParallel(nh, [&](int y) {
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::uint8_t* a = &above[(static_cast<std::size_t>(y0) * w + x0) * 4];
                const std::uint8_t* b = &above[(static_cast<std::size_t>(y0) * w + x1) * 4];
                const std::uint8_t* c = &above[(static_cast<std::size_t>(y1) * w + x0) * 4];
                const std::uint8_t* d = &above[(static_cast<std::size_t>(y1) * w + x1) * 4];
                std::uint8_t* out = &below[(static_cast<std::size_t>(y) * nw + x) * 4];
                // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11
                // where 43 / 4 would give 10. The sum is an int, so it cannot overflow a byte.
                for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        });
        // Goes to whichever texture is bound, so textureId must have bound this one already.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        w = nw;
        h = nh;
    }
}

// Returns the colour texture and creates it with its framebuffer on first use. The target also
// remembers this backend, which is how Graphics::blit finds it later.
unsigned GlRenderBackend::targetTexture(RenderTexture& target) {
    target.bindBackend(this);
    auto* gl = dynamic_cast<GlTarget*>(target.gpu());
    if (!gl) {
        auto owned = std::make_unique<GlTarget>();
        owned->alive = alive_;
        glGenTextures(1, &owned->color);
        glBindTexture(GL_TEXTURE_2D, owned->color);
        // Null data reserves storage with undefined contents, hence the clear to opaque black
        // below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &owned->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, owned->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, owned->color, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        gl = owned.get();
        target.setGpu(std::move(owned));
    }
    return gl->color;
}

// A null target means the window. The screen size is used only then, since a render target brings
// its own.
void GlRenderBackend::bindTargetFramebuffer(RenderTexture* target, int screenWidth, int screenHeight) {
    if (target) {
        // This comes before the bind because creating a target binds the new framebuffer itself.
        // Afterwards gpu() is known to hold a GlTarget, which the cast relies on.
        targetTexture(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GlTarget*>(target->gpu())->fbo);
        glViewport(0, 0, target->width(), target->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
    }
}

void GlRenderBackend::beginFrame() {
    // The finished count is saved before the reset. Only draws that reach GL are counted; skipped
    // ones and blits are not.
    drawsLastFrame_ = drawCount_;
    drawCount_ = 0;
}

void GlRenderBackend::setTarget(RenderTexture* target, int screenWidth, int screenHeight) {
    bindTargetFramebuffer(target, screenWidth, screenHeight);
}

// Affects the framebuffer that is bound at the moment, so setTarget has to come first.
void GlRenderBackend::clear(Color color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Additive sums the colours and leaves destination alpha alone. The last case computes source +
// destination * (1 - alpha): white at half coverage arrives as 0.5, and over 0.2 it gives 0.5 +
// 0.2 * 0.5 = 0.6.
void GlRenderBackend::setBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Shaders write premultiplied colour; destination alpha accumulates coverage.
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Applies the material's properties, then its render textures, then `values`, so a later source
// overrides an earlier one of the same name. The program must already be in use, because glUniform
// calls act on the current program. `unit` is the next free texture unit and is advanced for each
// sampler bound.
void GlRenderBackend::applyValues(Program& program, const MaterialPropertyBlock* values, const Material* material,
                                  int& unit) {
    std::set<std::string, std::less<>> set;
    auto apply = [&](const MaterialPropertyBlock& block) {
        for (const auto& [name, v] : block.floats()) {
            auto it = program.uniforms.find(name);
            // A name the program does not declare, or that the linker dropped as unused, is
            // skipped.
            if (it == program.uniforms.end()) continue;
            glUniform1f(it->second.location, v);
            set.insert(name);
        }
        for (const auto& [name, c] : block.colors()) {
            auto it = program.uniforms.find(name);
            if (it == program.uniforms.end()) continue;
            glUniform4f(it->second.location, c.r, c.g, c.b, c.a);
            set.insert(name);
        }
        for (const auto& [name, t] : block.textures()) {
            auto it = program.uniforms.find(name);
            // A null texture is not entered in the set, so its sampler receives the white texel
            // further down.
            if (it == program.uniforms.end() || !t) continue;
            glActiveTexture(GL_TEXTURE0 + unit);
            textureId(t.get());
            glUniform1i(it->second.location, unit++);
            set.insert(name);
        }
    };
    if (material) {
        apply(material->properties());
        for (const auto& [name, target] : material->renderTextures()) {
            auto it = program.uniforms.find(name);
            if (it == program.uniforms.end() || !target) continue;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, targetTexture(*target));
            glUniform1i(it->second.location, unit++);
            set.insert(name);
        }
    }
    if (values) apply(*values);
    // Values nobody gave read as zero rather than as whatever the last draw left behind.
    for (const auto& [name, u] : program.uniforms) {
        // These names belong to the callers, which set them before this runs; resetting them would
        // undo that work.
        if (set.count(name) || name == "uViewProj" || name == "_MainTex" || name == "_MainTex_TexelSize" ||
            name == "_Time")
            continue;
        if (u.type == GL_FLOAT) glUniform1f(u.location, 0.0f);
        else if (u.type == GL_FLOAT_VEC4) glUniform4f(u.location, 0, 0, 0, 0);
        else if (u.type == GL_SAMPLER_2D) {
            // A sampler reset to 0 would read the _MainTex unit, so it gets the white texel on a
            // unit of its own.
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
            glUniform1i(u.location, unit++);
        }
    }
}

// Draws one triangle list in a fixed order: program, main texture, built-in uniforms, the call's
// own values, blend state, vertices. A call without a shader, vertices or a working program is
// dropped.
void GlRenderBackend::draw(const DrawCall& call) {
    if (!call.shader || call.vertices.empty()) return;
    Program* program = programOf(*call.shader);
    if (!program) return;
    ++drawCount_;
    glUseProgram(program->id);
    glActiveTexture(GL_TEXTURE0);
    textureId(call.texture);
    auto uniform = [&](const char* name) {
        auto it = program->uniforms.find(name);
        // GL silently ignores location -1, so the built-in uniforms need no check for shaders that
        // lack them.
        return it == program->uniforms.end() ? -1 : it->second.location;
    };
    glUniformMatrix4fv(uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    glUniform1i(uniform("_MainTex"), 0);
    float w = call.texture ? static_cast<float>(call.texture->width()) : 1.0f;
    float h = call.texture ? static_cast<float>(call.texture->height()) : 1.0f;
    // Holds the texel size and then the image size: 256 by 128 gives (1/256, 1/128, 256, 128).
    // Without a texture the size is 1 by 1, matching the white texel.
    glUniform4f(uniform("_MainTex_TexelSize"), 1.0f / w, 1.0f / h, w, h);
    glUniform1f(uniform("_Time"), time_);
    int unit = 1;
    applyValues(*program, call.properties, nullptr, unit);
    setBlend(call.blend);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
    // an earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertices.size() * sizeof(Vertex)), call.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(call.vertices.size()));
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws `src` over all of `dst`, or over the window when `dst` is null, using the material's
// shader or the plain copy shader.
void GlRenderBackend::blit(RenderTexture& src, RenderTexture* dst, const Material* material, int screenWidth,
                           int screenHeight) {
    const Shader* shader = material && material->shader() && material->shader()->isSupported()
                               ? material->shader().get()
                               : nullptr;
    Program* program = shader ? programOf(*shader) : nullptr;
    if (!program) {
        // Dropping the material keeps its values and textures away from the copy shader. That
        // shader is built on first need and then kept.
        material = nullptr;
        if (!copyShader_) copyShader_ = makeCopyShader();
        program = programOf(*copyShader_);
        if (!program) return;
    }
    GLuint srcTex = targetTexture(src);
    // A pass that reads the target it writes (an accumulation buffer) reads a copy instead.
    bool feedback = dst && (dst == &src || (material && std::any_of(material->renderTextures().begin(),
                                                                     material->renderTextures().end(),
                                                                     [&](const auto& kv) { return kv.second == dst; })));
    // Declared outside the branch because `material` may be pointed at it and is read again by
    // applyValues below.
    Material local(nullptr);
    if (feedback) {
        // The scratch target is kept between passes and made anew only when the size differs.
        if (!scratch_ || scratch_->width() != dst->width() || scratch_->height() != dst->height())
            scratch_ = std::make_unique<RenderTexture>(dst->width(), dst->height(), 0, "scratch");
        // Both targets must exist before the read and draw bindings are set, since creating one
        // rebinds both.
        targetTexture(*scratch_);
        targetTexture(*dst);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GlTarget*>(dst->gpu())->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GlTarget*>(scratch_->gpu())->fbo);
        glBlitFramebuffer(0, 0, dst->width(), dst->height(), 0, 0, dst->width(), dst->height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        if (dst == &src) srcTex = targetTexture(*scratch_);
        if (material) {
            local = *material;
            // The loop walks the original's map and changes only the copy, so the caller's
            // material stays untouched and the iteration is not disturbed.
            for (const auto& [name, t] : material->renderTextures())
                if (t == dst) local.setRenderTexture(name, scratch_.get());
            material = &local;
        }
    }
    bindTargetFramebuffer(dst, screenWidth, screenHeight);
    // The pass replaces what was there, whatever blend mode the last draw left on.
    glDisable(GL_BLEND);
    glUseProgram(program->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTex);
    auto it = program->uniforms.find("_MainTex");
    if (it != program->uniforms.end()) glUniform1i(it->second.location, 0);
    int unit = 1;
    applyValues(*program, nullptr, material, unit);
    glBindVertexArray(emptyVao_);
    // No vertex data is supplied, so the vertex shader has to work out the three corners from the
    // vertex index. One triangle can cover the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

// Reads the back buffer, so it belongs after drawing and before the buffer swap. An empty size
// returns false and leaves `rgba` alone.
bool GlRenderBackend::readScreen(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so rows are flipped: with a height of 3, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    // Window alpha may hold blending leftovers, and forcing 255 makes the image opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace qm
