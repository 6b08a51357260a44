/*
 * Turns an image element into textured quads on the canvas. draw takes the tinted, faded colour
 * from drawColor, the sprite from resolve and the box from the frame; it then either hands over to
 * drawSliced, which adds nine quads, or adds a single quad, fitted and cut as the fields ask.
 * Without a sprite that quad has a null texture and the full 0..1 uv.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/data/field_visitor.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_draw_context.h"

namespace qm {

void UiImage::visitFields(FieldVisitor& v) {
    v.field("sprite", sprite, "sprite library name; empty: plain colour");
    v.field("imageType", type, "Simple, Sliced or Filled");
    v.field("preserveAspect", preserveAspect, "fit the sprite inside the box without stretching it");
    v.field("sliceBorder", sliceBorder, "sprite pixels of each edge kept unstretched (Sliced)");
    v.field("sliceScale", sliceScale, "canvas units per sprite pixel of the border (Sliced)");
    v.field("fillAmount", fillAmount, "0..1, the part shown from the left (Filled)");
    visitGraphicFields(v);
}

const Sprite* UiImage::resolve(UiDrawContext& context) {
    if (override_) return override_.get();
    if (sprite.empty()) return nullptr;
    // The library is searched only when the name differs from the last one looked up, so a search
    // is not repeated on each draw, even one that found nothing.
    if (sprite != resolvedName_) {
        resolvedName_ = sprite;
        resolved_ = context.render().renderer.sprites().find(sprite);
    }
    return resolved_.get();
}

void UiImage::draw(UiDrawContext& context, const UiFrame& frame) {
    const Color c = drawColor(frame);
    if (c.a <= 0.0f) return;
    const Sprite* s = resolve(context);
    Rect box = frame.canvasRect();
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    const Texture* texture = s ? s->texture.get() : nullptr;
    if (s) uv = s->uv();
    if (s && type == UiImageType::Sliced && sliceBorder > 0.0f) {
        drawSliced(context, *s, box, c);
        return;
    }
    if (s && preserveAspect && s->rect.width > 0.0f && s->rect.height > 0.0f) {
        const float aspect = s->rect.width / s->rect.height;
        Vec2 size = box.size();
        // The side that is too long shrinks: a 2:1 sprite in a 100 × 100 box gives 100 × 50, which
        // c0 then centres.
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        const Vec2 c0 = box.center() - size * 0.5f;
        box = {c0.x, c0.y, size.x, size.y};
    }
    if (type == UiImageType::Filled) {
        // Box and uv shrink by the same factor, so the sprite is cut and not squeezed: 0.25 of a
        // 200-wide box draws its first 50 units with the first quarter of the sprite.
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        box.width *= f;
        uv.width *= f;
    }
    context.addQuad(texture, box, uv, c);
}

void UiImage::drawSliced(UiDrawContext& context, const Sprite& s, const Rect& box, Color c) const {
    const Rect uv = s.uv();
    // The border as a share of the sprite, at most half per edge so that opposite edges do not
    // cross: 16 of 64 pixels is a quarter of uv.width.
    const float bu = s.rect.width > 0.0f ? std::min(sliceBorder / s.rect.width, 0.5f) * uv.width : 0.0f;
    const float bv = s.rect.height > 0.0f ? std::min(sliceBorder / s.rect.height, 0.5f) * uv.height : 0.0f;
    // One thickness serves both axes, held to half the shorter side: a 16-unit border in a box 20
    // high becomes 10, and the middle row then has no height.
    const float b = std::min({sliceBorder * sliceScale, box.width * 0.5f, box.height * 0.5f});
    // Columns and rows: left edge, middle, right edge; rows from the bottom.
    const float xs[4] = {box.x, box.x + b, box.xMax() - b, box.xMax()};
    const float ys[4] = {box.y, box.y + b, box.yMax() - b, box.yMax()};
    const float us[4] = {uv.x, uv.x + bu, uv.x + uv.width - bu, uv.x + uv.width};
    // Texture v grows downwards: the bottom row of the box is the bottom of the sprite.
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height - bv, uv.y + bv, uv.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect r{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // ys rises while vs falls, so the smaller v of a row is vs[row + 1]; starting there
            // keeps the height positive.
            const Rect t{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            context.addQuad(s.texture.get(), r, t, c);
        }
}

}  // namespace qm
