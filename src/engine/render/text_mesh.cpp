/*
 * Collects a text block as one unlit draw: the renderer's font atlas gives the texture, and
 * TextGeometry appends the glyph quads to the item's vertices. Empty text or a missing font adds
 * no item.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/text_geometry.h"

namespace qm {

void TextMesh::visitFields(FieldVisitor& v) {
    v.field("text", text);
    v.field("color", color);
    v.field("characterSize", characterSize, "height of a line in world units");
    v.field("anchor", anchor);
    v.field("shadow", shadow);
    visitRendererFields(v);
}

void TextMesh::collectDraws(RenderContext& context) {
    if (text.empty()) return;
    FontAtlas* font = context.renderer.font();
    if (!font) return;
    const Transform& t = transform();
    DrawItem& item = addItem(context, context.depthOf(t.position()));
    // The text's colour travels in the vertices, so the tint starts out white.
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = font->texture().get();
    // World units per atlas pixel: a characterSize of 0.5 at scale 2 with 40 pixel lines gives
    // 0.025. Taking the y scale alone keeps the glyphs' proportions under uneven scaling.
    float unitsPerPixel = characterSize * t.lossyScale().y / static_cast<float>(font->lineHeight());
    TextGeometry::build(*font, text, anchor, unitsPerPixel, t.position(), t.rotation(), true, color, shadow,
                        item.call.vertices);
}

}  // namespace qm
