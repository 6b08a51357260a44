/*
 * Turns the quads and vertices of one canvas into draw items for the renderer. beginElement sets
 * the clip for the element about to draw; addQuad and addVertices then append to the current run,
 * which lasts until the texture changes. Clipping cuts the vertices themselves, so elements with
 * different masks can share one draw item.
 */
#include "engine/ui/ui_draw_context.h"

#include <algorithm>

#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

// One scale, taken from the widths, serves both axes. A canvas without width gets 1 to avoid
// dividing by zero.
UiDrawContext::UiDrawContext(RenderContext& context, int layer, int order, std::uint64_t sequence, Vec2 canvasSize)
    : context_(context),
      layer_(layer),
      order_(order),
      sequence_(sequence),
      canvasHeight_(canvasSize.y),
      pixelsPerUnit_(canvasSize.x > 0.0f ? static_cast<float>(context.renderer.screenWidth()) / canvasSize.x : 1.0f),
      shader_(context.renderer.shaders().find("unlit").get()) {}

FontAtlas* UiDrawContext::font() const { return context_.renderer.font(); }

Vec2 UiDrawContext::toScreen(Vec2 p) const { return {p.x * pixelsPerUnit_, (canvasHeight_ - p.y) * pixelsPerUnit_}; }

// The returned reference is for immediate use: a later call may add an item and move the list's
// storage. That is also why the run is remembered by index and not by pointer.
std::vector<Vertex>& UiDrawContext::run(const Texture* texture) {
    auto& items = context_.list.items();
    // The index test is needed for the first quad: a null texture is valid and equals the initial
    // runTexture_, so the texture test alone would not open a run.
    if (runItem_ < 0 || texture != runTexture_) {
        DrawItem& item = context_.list.add(layer_, order_, 0.0f, sequence_);
        item.values.setColor("_Color", Color::white());
        item.call.shader = shader_;
        item.call.texture = texture;
        runTexture_ = texture;
        runItem_ = static_cast<long>(items.size()) - 1;
    }
    return items[static_cast<std::size_t>(runItem_)].call.vertices;
}

void UiDrawContext::beginElement(const UiFrame& frame) {
    clipped_ = frame.clipped;
    if (!clipped_) return;
    // toScreen flips y, so the lower canvas corner gets the larger screen y; the min and max below
    // put the corners back in order.
    const Vec2 a = toScreen(frame.clip.min());
    const Vec2 b = toScreen(frame.clip.max());
    screenClip_ = Rect::fromMinMax(Vec2::min(a, b), Vec2::max(a, b));
}

void UiDrawContext::addQuad(const Texture* texture, const Rect& r, const Rect& uv, Color color) {
    if (color.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const Vec2 bl = toScreen(r.min());
    const Vec2 tr = toScreen(r.max());
    if (!clipped_) {
        const Vec3 corners[4] = {{bl.x, bl.y, 0.0f}, {tr.x, bl.y, 0.0f}, {tr.x, tr.y, 0.0f}, {bl.x, tr.y, 0.0f}};
        QuadBuilder::addCorners(run(texture), corners, uv, color);
        return;
    }
    // Texture v grows downwards here, so the bottom-left corner takes uv.y + uv.height.
    const Vertex a{bl.x, bl.y, 0.0f, uv.x, uv.y + uv.height, color.r, color.g, color.b, color.a};
    const Vertex b{tr.x, tr.y, 0.0f, uv.x + uv.width, uv.y, color.r, color.g, color.b, color.a};
    emitClipped(run(texture), a, b);
}

void UiDrawContext::addVertices(const Texture* texture, const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return;
    std::vector<Vertex>& out = run(texture);
    if (!clipped_) {
        out.insert(out.end(), vertices.begin(), vertices.end());
        return;
    }
    // Quads come as two triangles: bottom-left, bottom-right, top-right, bottom-left,
    // top-right, top-left.
    for (std::size_t i = 0; i + 5 < vertices.size(); i += 6) emitClipped(out, vertices[i], vertices[i + 2]);
}

// Takes only two opposite corners, so the quad must be axis-aligned; the colour of bl is used for
// all of it.
void UiDrawContext::emitClipped(std::vector<Vertex>& out, const Vertex& bl, const Vertex& tr) {
    // Screen y grows downwards: bl has the larger y.
    const float x0 = std::max(bl.x, screenClip_.x), x1 = std::min(tr.x, screenClip_.xMax());
    const float y0 = std::max(tr.y, screenClip_.y), y1 = std::min(bl.y, screenClip_.yMax());
    // A quad that lies outside the clip or only touches its edge adds nothing.
    if (x0 >= x1 || y0 >= y1) return;
    const float w = tr.x - bl.x, h = bl.y - tr.y;
    auto at = [&](float x, float y) {
        Vertex v = bl;
        v.x = x;
        v.y = y;
        // Texture coordinates are cut in proportion to the position. For a quad from x 100 to 200
        // with u from 0 to 1, a clip starting at 150 gives the left edge u = 0.5.
        v.u = bl.u + (tr.u - bl.u) * (w != 0.0f ? (x - bl.x) / w : 0.0f);
        v.v = tr.v + (bl.v - tr.v) * (h != 0.0f ? (y - tr.y) / h : 0.0f);
        return v;
    };
    const Vertex c[4] = {at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y0)};
    out.insert(out.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

}  // namespace qm
