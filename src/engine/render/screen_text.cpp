/*
 * Draws a string in screen pixels as a single item textured with the renderer's font atlas.
 * Nothing is kept between draws, so changes to the public fields show at the next `collectDraws`.
 */
#include "engine/render/screen_text.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/text_geometry.h"

namespace qm {

void ScreenText::visitFields(FieldVisitor& v) {
    v.field("text", text);
    v.field("position", position, "pixels from the top left; negative counts from the far edge");
    v.field("fontSize", fontSize, "pixels");
    v.field("color", color);
    v.field("anchor", anchor);
    v.field("shadow", shadow);
    visitRendererFields(v);
}

void ScreenText::collectDraws(RenderContext& context) {
    // Leaving before `addItem` keeps an item without geometry out of the draw list; the same goes
    // for a missing font.
    if (text.empty()) return;
    FontAtlas* font = context.renderer.font();
    if (!font) return;
    float x = position.x < 0.0f ? context.renderer.screenWidth() + position.x : position.x;
    float y = position.y < 0.0f ? context.renderer.screenHeight() + position.y : position.y;
    DrawItem& item = addItem(context, 0.0f);
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = font->texture().get();
    // The scale turns the atlas's line height into `fontSize` pixels: 28 with a line height of 56
    // gives 0.5.
    TextGeometry::build(*font, text, anchor, fontSize / static_cast<float>(font->lineHeight()), {x, y, 0.0f},
                        Quat::identity(), false, color, shadow, item.call.vertices);
}

}  // namespace qm
