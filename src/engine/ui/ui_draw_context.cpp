#include "engine/ui/ui_draw_context.h"

#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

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

std::vector<Vertex>& UiDrawContext::run(const Texture* texture) {
    auto& items = context_.list.items();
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

void UiDrawContext::addQuad(const Texture* texture, const Rect& r, const Rect& uv, Color color) {
    if (color.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const Vec2 bl = toScreen(r.min());
    const Vec2 tr = toScreen(r.max());
    const Vec3 corners[4] = {{bl.x, bl.y, 0.0f}, {tr.x, bl.y, 0.0f}, {tr.x, tr.y, 0.0f}, {bl.x, tr.y, 0.0f}};
    QuadBuilder::addCorners(run(texture), corners, uv, color);
}

void UiDrawContext::addVertices(const Texture* texture, const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return;
    std::vector<Vertex>& out = run(texture);
    out.insert(out.end(), vertices.begin(), vertices.end());
}

}  // namespace qm
