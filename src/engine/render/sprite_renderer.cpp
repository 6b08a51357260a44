/*
 * Turns a sprite into one textured quad for each collected draw. The sprite comes from a name,
 * looked up on the first sprite() call and then cached, or straight from the caller; resolved_
 * says that sprite_ is settled. collectDraws sets default values, lays the object's glow over them
 * and then applies the renderer's own. The outcome decides the quad's margin, the baked glow and
 * the shader.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/quad_builder.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_context.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_glow.h"

namespace qm {

void SpriteRenderer::visitFields(FieldVisitor& v) {
    v.field("sprite", spriteName_, "sprite library name");
    v.field("color", color);
    v.field("flipX", flipX);
    v.field("flipY", flipY);
    visitRendererFields(v);
    // The visitor may have written a new name, so the next sprite() call must look it up again.
    resolved_ = false;
}

void SpriteRenderer::setSprite(const std::string& name) {
    // Setting the same name again, as an animation does while a frame lasts, costs no new lookup.
    if (name == spriteName_ && resolved_) return;
    spriteName_ = name;
    sprite_.reset();
    resolved_ = false;
}

void SpriteRenderer::setSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    spriteName_ = sprite_ ? sprite_->name : std::string();
    // Set for a null sprite as well, so that it shows nothing rather than starting a lookup.
    resolved_ = true;
}

std::shared_ptr<const Sprite> SpriteRenderer::sprite() {
    if (!resolved_) {
        // Marked before the search, so an unknown name is looked for once and not on every frame.
        resolved_ = true;
        sprite_ = spriteName_.empty() ? nullptr : SpriteLibrary::of(world()).find(spriteName_);
    }
    return sprite_;
}

void SpriteRenderer::collectDraws(RenderContext& context) {
    std::shared_ptr<const Sprite> s = sprite();
    if (!s || !s->texture) return;
    const Transform& t = transform();
    Vec3 pos = t.position();
    DrawItem& item = addItem(context, context.depthOf(pos));
    MaterialPropertyBlock& values = item.values;
    values.setColor("_Color", Color::white());
    values.setColor("_GlowColor", Color::clear());
    values.setFloat("_GlowBrightness", 1.0f);
    values.setFloat("_GlowSize", 0.0f);
    values.setFloat("_GlowTaps", static_cast<float>(context.quality.glowTaps()));
    values.setFloat("_Outline", 0.0f);
    values.setColor("_OutlineColor", Color::white());
    values.setFloat("_OutlineSize", 1.0f);
    const SpriteGlow* glow = getComponent<SpriteGlow>();
    if (glow && glow->isActiveAndEnabled()) {
        values.setColor("_GlowColor", glow->glowColor);
        values.setFloat("_GlowBrightness", glow->glowBrightness);
        values.setFloat("_GlowSize", glow->glowSize);
    }
    // Comes after the defaults and the glow so the renderer's own values have the last word, and
    // before the margin, which depends on the result.
    applyRendererValues(item);

    // Room around the sprite for the glow and the outline to spill into.
    float margin = 0.0f;
    if (values.getColor("_GlowColor").a > 0.001f) margin = std::max(margin, values.getFloat("_GlowSize"));
    if (values.getFloat("_Outline") > 0.5f) margin = std::max(margin, values.getFloat("_OutlineSize") + 1.0f);

    Rect uv = s->uv();
    values.setColor("_UvRect", Color(uv.x, uv.y, uv.x + uv.width, uv.y + uv.height));
    float tw = static_cast<float>(s->texture->width());
    float th = static_cast<float>(s->texture->height());
    // The uv rect and the quad below grow by the same number of texels, so the sprite itself keeps
    // its size on screen.
    Rect grown{uv.x - margin / tw, uv.y - margin / th, uv.width + 2.0f * margin / tw, uv.height + 2.0f * margin / th};
    // Mirrors by starting at the far edge with a negative width: x 0.25, width 0.5 becomes x 0.75,
    // width -0.5. The quad's corners stay where they are.
    if (flipX) grown = {grown.x + grown.width, grown.y, -grown.width, grown.height};
    if (flipY) grown = {grown.x, grown.y + grown.height, grown.width, -grown.height};

    float ppu = s->pixelsPerUnit;
    // Pixels from the pivot, then world units: a 100 pixel wide sprite with a centred pivot, 100
    // pixels per unit and no margin runs from -0.5 to 0.5.
    float x0 = (-s->pivot.x * s->rect.width - margin) / ppu;
    float x1 = ((1.0f - s->pivot.x) * s->rect.width + margin) / ppu;
    float y0 = (-s->pivot.y * s->rect.height - margin) / ppu;
    float y1 = ((1.0f - s->pivot.y) * s->rect.height + margin) / ppu;

    // A size of zero leaves nothing to bake, so the glow texture is set only when there is both
    // strength and reach.
    if (values.getColor("_GlowColor").a > 0.001f && values.getFloat("_GlowSize") > 0.0f) {
        const SpriteGlowBake& glowBake = context.renderer.spriteGlow(
            s, values.getFloat("_GlowSize"), static_cast<int>(values.getFloat("_GlowTaps")));
        values.setTexture("_GlowTex", glowBake.texture());
        values.setColor("_GlowRect", glowBake.uvMapping());
    }

    // The outline needs the full shader. Without one, a margin above zero can only come from the
    // glow.
    const char* shader = values.getFloat("_Outline") > 0.5f ? "sprite" : margin > 0.0f ? "sprite-glow" : "sprite-plain";
    item.call.shader = context.renderer.shaders().find(shader).get();
    item.call.texture = s->texture.get();
    item.call.blend = BlendMode::Alpha;
    QuadBuilder::add(item.call.vertices, pos, t.rotation(), t.lossyScale(), x0, y0, x1, y1, grown, color);
}

}  // namespace qm
