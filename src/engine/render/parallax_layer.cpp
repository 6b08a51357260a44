#include "engine/render/parallax_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/camera.h"
#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

void ParallaxLayer::visitFields(FieldVisitor& v) {
    v.field("sprite", sprite, "sprite library name");
    v.field("factor", factor, "how much the layer follows the camera: 0 world, 1 camera");
    v.field("tint", tint);
    v.field("fillView", fillView, "stretch over the whole view");
    v.field("tile", tile, "repeat sideways");
    v.field("height", height, "world height of the layer when not filling the view");
    v.field("extendDown", extendDown, "stretch the bottom row down past the view");
    visitRendererFields(v);
}

void ParallaxLayer::collectDraws(RenderContext& context) {
    auto s = context.renderer.sprites().find(sprite);
    if (!s || !s->texture) return;
    const Camera& cam = context.camera;
    Vec3 camPos = context.cameraPosition;
    Vec3 own = transform().position();
    float viewH = cam.orthographicSize;
    float viewW = cam.halfWidth();
    // A little beyond the view so turning or shaking never shows an edge.
    float coverW = viewW * 1.1f + 1.0f;
    Vec3 anchor{own.x + camPos.x * factor.x, own.y + camPos.y * factor.y, own.z};
    DrawItem& item = addItem(context, context.depthOf(anchor));
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = s->texture.get();
    Quat rot = context.camera.transform().rotation();
    if (fillView) {
        // Nothing shows through an opaque sky: it needs no blend.
        if (tint.a >= 1.0f && item.values.getColor("_Color").a >= 1.0f && s->texture->opaque())
            item.call.blend = BlendMode::Opaque;
        Vec3 center{camPos.x, camPos.y, own.z};
        QuadBuilder::add(item.call.vertices, center, rot, Vec3::one(), -coverW, -viewH * 1.1f, coverW, viewH * 1.1f,
                         s->uv(), tint);
        return;
    }
    float aspect = s->rect.width / s->rect.height;
    float h = height > 0.0f ? height : s->size().y;
    float w = h * aspect;
    float y0 = -s->pivot.y * h;
    float y1 = (1.0f - s->pivot.y) * h;
    if (!tile) {
        QuadBuilder::add(item.call.vertices, anchor, rot, Vec3::one(), -s->pivot.x * w, y0, (1.0f - s->pivot.x) * w, y1,
                         s->uv(), tint);
        return;
    }
    // One quad across the view; the texture repeats, offset so it stays put relative to `anchor`.
    float left = camPos.x - coverW;
    float right = camPos.x + coverW;
    float u0 = (left - anchor.x) / w;
    float u1 = (right - anchor.x) / w;
    Vec3 base{0.0f, anchor.y, anchor.z};
    QuadBuilder::add(item.call.vertices, base, Quat::identity(), Vec3::one(), left, y0, right, y1, {u0, 0, u1 - u0, 1},
                     tint);
    if (extendDown) {
        // The bottom texel row (a hair inside, clear of the wrap), stretched to below the view.
        float bottom = std::min(y0, camPos.y - anchor.y - viewH * 1.1f) - 1.0f;
        const Rect lastRow{u0, 0.998f, u1 - u0, 0.0f};
        // The two rows that sampling reads there, when opaque, cover everything behind: that
        // band (most of the view below a ground layer) goes in a draw of its own without a
        // blend, right after the layer's.
        const int rows = s->texture->height();
        const bool solid = tint.a >= 1.0f && item.values.getColor("_Color").a >= 1.0f &&
                           s->texture->rowsOpaque(rows - 2, rows - 1);
        if (!solid) {
            QuadBuilder::add(item.call.vertices, base, Quat::identity(), Vec3::one(), left, bottom, right, y0, lastRow,
                             tint);
            return;
        }
        const MaterialPropertyBlock values = item.values;
        const Shader* shader = item.call.shader;
        const float depth = item.depth;
        DrawItem& band = addItem(context, depth);  // `item` may move
        band.values = values;
        band.call.shader = shader;
        band.call.texture = s->texture.get();
        band.call.blend = BlendMode::Opaque;
        QuadBuilder::add(band.call.vertices, base, Quat::identity(), Vec3::one(), left, bottom, right, y0, lastRow, tint);
    }
}

}  // namespace qm
