/*
 * Builds the vertices of a text block and hands them to the draw context with the font's texture.
 * draw settles the size and anchor point in canvas units, converts both to the screen, and lets
 * TextGeometry lay out the glyphs there. It adds nothing for an empty text, zero alpha or an
 * unusable font.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <vector>

#include "engine/data/field_visitor.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_geometry.h"
#include "engine/ui/ui_draw_context.h"

namespace qm {

void UiText::visitFields(FieldVisitor& v) {
    v.field("text", text);
    v.field("fontSize", fontSize, "canvas units");
    v.field("alignment", alignment, "point of the box the text is placed on");
    v.field("shadow", shadow);
    v.field("fitWidth", fitWidth, "draw a too-wide text smaller, down to half size");
    visitGraphicFields(v);
}

void UiText::draw(UiDrawContext& context, const UiFrame& frame) {
    if (text.empty()) return;
    const Color c = drawColor(frame);
    if (c.a <= 0.0f) return;
    FontAtlas* font = context.font();
    if (!font || font->lineHeight() <= 0) return;
    const Rect box = frame.canvasRect();
    float size = fontSize * frame.scale.y;
    if (fitWidth && box.width > 0.0f) {
        float w = 0.0f, h = 0.0f;
        font->layout(text, w, h);
        // Scales the measured width to the drawn size. At size 30 in a box 200 wide, a drawn width
        // of 300 gives size 20; 600 would need 10 but stops at 15.
        const float drawn = w * size / static_cast<float>(font->lineHeight());
        if (drawn > box.width) size = std::max(size * box.width / drawn, size * 0.5f);
    }
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor counting in rows of three, left to right from the top: 4 is column 1,
    // row 1, the centre.
    const Vec2 at{box.x + (a % 3) * 0.5f * box.width, box.yMax() - (a / 3) * 0.5f * box.height};
    const Vec2 screen = context.toScreen(at);
    const float unitsPerPixel = size * context.pixelsPerUnit() / static_cast<float>(font->lineHeight());
    std::vector<Vertex> vertices;
    TextGeometry::build(*font, text, alignment, unitsPerPixel, {screen.x, screen.y, 0.0f}, Quat::identity(), false, c,
                        shadow, vertices);
    context.addVertices(font->texture().get(), vertices);
}

}  // namespace qm
