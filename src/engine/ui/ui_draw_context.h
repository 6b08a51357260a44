#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/render/render_backend.h"
#include "engine/ui/ui_frame.h"

namespace qm {

class FontAtlas;
class Shader;
class Texture;
struct RenderContext;

// Collects one canvas' quads in drawing order and hands them to the renderer's screen-space
// list, one draw per run of quads that share a texture. Canvas units (y up) become screen
// pixels (y down) here.
class UiDrawContext {
public:
    UiDrawContext(RenderContext& context, int layer, int order, std::uint64_t sequence, Vec2 canvasSize);

    // The element whose graphics draw next: its mask, if any, cuts what they draw.
    void beginElement(const UiFrame& frame);
    // A quad over a canvas rectangle; `uv` as Sprite::uv(), null texture: plain white.
    void addQuad(const Texture* texture, const Rect& canvasRect, const Rect& uv, Color color);
    // Vertices already in screen pixels.
    void addVertices(const Texture* texture, const std::vector<Vertex>& vertices);
    Vec2 toScreen(Vec2 canvasPoint) const;
    // Screen pixels per canvas unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Null when no font could be found.
    FontAtlas* font() const;
    RenderContext& render() const { return context_; }

private:
    std::vector<Vertex>& run(const Texture* texture);
    // Appends an axis-aligned screen quad (corners bottom-left, top-right; y down), cut to
    // the clip.
    void emitClipped(std::vector<Vertex>& out, const Vertex& bl, const Vertex& tr);

    RenderContext& context_;
    int layer_;
    int order_;
    std::uint64_t sequence_;
    float canvasHeight_;
    float pixelsPerUnit_;
    const Shader* shader_;
    const Texture* runTexture_ = nullptr;
    long runItem_ = -1;
    bool clipped_ = false;
    Rect screenClip_;  // pixels, y down
};

}  // namespace qm
