/*
 * Turns a list of points into camera-facing quads, one per segment, all in a single draw item. The
 * points are taken to world space and measured first, because width and colour depend on how far
 * along the whole line each segment end lies. The point accessors check their index against the
 * current count.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/camera.h"
#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

void LineRenderer::visitFields(FieldVisitor& v) {
    v.field("positions", positions);
    v.field("startWidth", startWidth);
    v.field("endWidth", endWidth);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("useWorldSpace", useWorldSpace);
    v.field("glow", glow, "draw as light: bright core, soft halo");
    visitRendererFields(v);
}

// An index out of range is ignored and does not grow the list; call setPositionCount first.
void LineRenderer::setPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

void LineRenderer::collectDraws(RenderContext& context) {
    if (positions.size() < 2) return;
    // Works on a copy, so that moving the points to world space leaves the stored local ones as
    // they are.
    std::vector<Vec3> pts = positions;
    if (!useWorldSpace)
        for (Vec3& p : pts) p = transform().transformPoint(p);
    float total = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) total += Vec3::distance(pts[i - 1], pts[i]);
    // Points that all coincide have no direction, and `total` divides below.
    if (total <= 1e-6f) return;
    DrawItem& item = addItem(context, context.depthOf((pts.front() + pts.back()) * 0.5f));
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find(glow ? "line" : "unlit").get();
    item.call.blend = glow ? BlendMode::Additive : BlendMode::Alpha;
    // the halo reaches twice the width on each side; the core is the given width
    const float spread = glow ? 4.0f : 1.0f;
    // With glow and a width of 0.1 the quad's half-width is 0.1 * 0.5 * 4 = 0.2, and a quarter of
    // that is 0.05: half the given width, where the core ends.
    const float coreFraction = 1.0f / spread;
    float along = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vec3 a = pts[i - 1], b = pts[i];
        Vec3 dir = b - a;
        float len = dir.length();
        if (len <= 1e-6f) continue;
        Vec3 side = Vec3::cross(dir, context.cameraForward).normalized();
        // A segment pointing along the view has no sideways direction on screen; the camera's up
        // stands in for it.
        if (side.sqrLength() < 0.5f) side = context.cameraUp;
        float ta = along / total, tb = (along + len) / total;
        float wa = (startWidth + (endWidth - startWidth) * ta) * 0.5f * spread;
        float wb = (startWidth + (endWidth - startWidth) * tb) * 0.5f * spread;
        Color ca = Color::lerpUnclamped(startColor, endColor, ta);
        Color cb = Color::lerpUnclamped(startColor, endColor, tb);
        Vec3 corners[4] = {a - side * wa, b - side * wb, b + side * wb, a + side * wa};
        float aux[4][4] = {{-1, coreFraction, along, 0}, {-1, coreFraction, along + len, 0},
                           {1, coreFraction, along + len, 0}, {1, coreFraction, along, 0}};
        std::size_t first = item.call.vertices.size();
        QuadBuilder::addCorners(item.call.vertices, corners, {0, 0, 1, 1}, ca, aux);
        // colour runs along the line: the far end's vertices take the end colour
        for (std::size_t k = first; k < item.call.vertices.size(); ++k) {
            Vertex& v = item.call.vertices[k];
            // The third aux value is the distance along the line. For a segment from 3 to 5 the
            // middle is 4, so vertices carrying 5 take the end colour, whatever order they were
            // added in.
            if (v.p2 > along + len * 0.5f) {
                v.r = cb.r;
                v.g = cb.g;
                v.b = cb.b;
                v.a = cb.a;
            }
        }
        along += len;
    }
}

}  // namespace qm
