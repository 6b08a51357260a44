/*
 * Lays the text out once in atlas pixels, shifts it by the anchor, then scales and rotates each
 * glyph's quad about the origin and appends it to the output.
 */
#include "engine/render/text_geometry.h"

#include "engine/render/font_atlas.h"
#include "engine/render/quad_builder.h"

namespace qm {

void TextGeometry::build(FontAtlas& font, std::string_view text, TextAnchor anchor, float unitsPerPixel, Vec3 origin,
                         Quat rotation, bool yUp, Color color, bool shadow, std::vector<Vertex>& out) {
    float w = 0.0f, h = 0.0f;
    std::vector<FontAtlas::Quad> quads = font.layout(text, w, h);
    int a = static_cast<int>(anchor);
    // Anchors are numbered in rows of three: LowerCenter is 7, so 7 % 3 = 1 shifts by half the
    // width and 7 / 3 = 2 by the full height.
    float ox = (a % 3) * 0.5f * w;
    float oy = (a / 3) * 0.5f * h;
    float sy = yUp ? -1.0f : 1.0f;
    auto emit = [&](float dx, float dy, Color c) {
        for (const auto& q : quads) {
            float x0 = (q.x0 - ox + dx) * unitsPerPixel;
            float x1 = (q.x1 - ox + dx) * unitsPerPixel;
            float y0 = (q.y1 - oy + dy) * unitsPerPixel * sy;
            float y1 = (q.y0 - oy + dy) * unitsPerPixel * sy;
            Vec3 corners[4] = {origin + rotation * Vec3{x0, y0, 0}, origin + rotation * Vec3{x1, y0, 0},
                               origin + rotation * Vec3{x1, y1, 0}, origin + rotation * Vec3{x0, y1, 0}};
            QuadBuilder::addCorners(out, corners, q.uv, c);
        }
    };
    // The shadow goes in first, so the text appended after it draws on top.
    if (shadow) emit(2.0f, 2.0f, Color(0.04f, 0.03f, 0.12f, color.a * 0.7f));
    emit(0.0f, 0.0f, color);
}

}  // namespace qm
