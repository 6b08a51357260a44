#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/mat4.h"

namespace qm {

class Material;
class MaterialPropertyBlock;
class RenderTexture;
class Shader;
class Texture;

// One vertex of scene geometry: position, texture coordinate, colour and a free 4-vector
// ("aux") whose meaning belongs to the shader (shape-local coordinates, line offsets...).
struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
};

enum class BlendMode { Alpha, Additive, Opaque };

// A batch of triangles drawn with one shader, main texture and set of values.
struct DrawCall {
    const Shader* shader = nullptr;
    const Texture* texture = nullptr;  // null: plain white
    BlendMode blend = BlendMode::Alpha;
    MaterialPropertyBlock const* properties = nullptr;  // owned by the caller until the draw is done
    std::vector<Vertex> vertices;                       // three per triangle
};

// The device the renderer draws through. The OpenGL one draws; a recording one keeps a log
// so the renderer's submission and the image-pass chain can be tested without a device.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Compiles (or pretends to) and records the result on the shader.
    virtual bool prepareShader(const Shader& shader) = 0;
    virtual bool supportsRenderTargets() const = 0;
    virtual bool supportsImageEffects() const = 0;

    // A new frame starts (before any target is set).
    virtual void beginFrame() {}
    // `target` null: the window's back buffer of `screenWidth` x `screenHeight`.
    virtual void setTarget(RenderTexture* target, int screenWidth, int screenHeight) = 0;
    virtual void clear(Color color) = 0;
    virtual void setViewProjection(const Mat4& viewProjection) = 0;
    virtual void setTime(float seconds) = 0;
    virtual void draw(const DrawCall& call) = 0;
    // Full-screen copy of `src` into `dst` (null: the screen) through the material's shader,
    // or a plain copy without one.
    virtual void blit(RenderTexture& src, RenderTexture* dst, const Material* material, int screenWidth,
                      int screenHeight) = 0;
    // Pixels of the back buffer, RGBA, top row first.
    virtual bool readScreen(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace qm
