/*
 * Draws one textured quad in screen pixels. Changing the sprite name merely marks it unresolved,
 * and the next `collectDraws` looks it up and keeps the result.
 */
#include "engine/render/screen_image.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

void ScreenImage::visitFields(FieldVisitor& v) {
    v.field("sprite", spriteName_, "sprite library name; none draws a plain rectangle");
    v.field("color", color);
    v.field("fillScreen", fillScreen, "cover the whole screen; otherwise position and size");
    v.field("position", position, "pixels from the top left; negative counts from the far edge");
    v.field("size", size, "pixels");
    visitRendererFields(v);
    // The visitor may have written a new name, so the kept sprite can't be relied on any more.
    resolved_ = false;
}

void ScreenImage::setSprite(const std::string& name) {
    spriteName_ = name;
    resolved_ = false;
}

void ScreenImage::collectDraws(RenderContext& context) {
    if (color.a <= 0.0f) return;
    if (!resolved_) {
        // Set before the lookup, so a name that isn't found is not searched for again on each
        // draw.
        resolved_ = true;
        sprite_ = context.renderer.sprites().find(spriteName_.empty() ? "White" : spriteName_);
    }
    if (!sprite_ || !sprite_->texture) return;
    const float w = static_cast<float>(context.renderer.screenWidth());
    const float h = static_cast<float>(context.renderer.screenHeight());
    float x0 = 0.0f, y0 = 0.0f, x1 = w, y1 = h;
    if (!fillScreen) {
        // On a screen 1920 wide, x = -100 puts the left edge at 1820. The size is not subtracted,
        // so a width of 100 ends exactly at the right edge.
        x0 = position.x < 0.0f ? w + position.x : position.x;
        y0 = position.y < 0.0f ? h + position.y : position.y;
        x1 = x0 + size.x;
        y1 = y0 + size.y;
    }
    DrawItem& item = addItem(context, 0.0f);
    // Starts out white because `color` goes into the quad below.
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = sprite_->texture.get();
    // Pixel space has y down, so the sprite's top row goes to y0.
    Rect uv = sprite_->uv();
    QuadBuilder::add(item.call.vertices, Vec3::zero(), Quat::identity(), Vec3::one(), x0, y1, x1, y0, uv, color);
}

}  // namespace qm
