/*
 * Draws a box as one flat quad with the "shape" shader, passing colours, outline, corners and
 * style as shader values. localBox chooses the box for both worldBounds and collectDraws, and each
 * applies the lossy scale and rotation to it in the same way. Those two must stay in step, or the
 * bounds stop covering what is drawn.
 */
#include "engine/render/box_visual.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/box_collider.h"
#include "engine/render/quad_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

void BoxVisual::visitFields(FieldVisitor& v) {
    v.field("style", style, "Plain, Stone, MossyStone, Wood or Metal");
    v.field("color", color, "fill tint; the per-renderer \"_Color\" wins when set");
    v.field("outlineColor", outlineColor);
    v.field("mossColor", mossColor);
    v.field("outlineWidth", outlineWidth, "world units");
    v.field("cornerRadius", cornerRadius, "world units");
    v.field("useCollider", useCollider, "take size and centre from the BoxCollider on this object");
    v.field("size", size);
    v.field("center", center);
    visitRendererFields(v);
    // A visitor may have written size, center or useCollider, so this follows the last field.
    boundsChanged();
}

namespace {
constexpr float kMargin = 0.15f;  // the soft outline reaches past the box
}  // namespace

bool BoxVisual::worldBounds(Aabb& out) const {
    const Transform& t = transform();
    Vec3 c, s;
    localBox(c, s);
    const Vec3 scale = t.lossyScale();
    const Vec3 worldCenter = t.transformPoint(c);
    const float hx = std::fabs(s.x * scale.x) * 0.5f + kMargin;
    const float hy = std::fabs(s.y * scale.y) * 0.5f + kMargin;
    // The quad as collectDraws lays it: turned by the object's rotation, in its xy plane.
    const Quat r = t.rotation();
    const Vec3 ex = r * Vec3{hx, 0.0f, 0.0f}, ey = r * Vec3{0.0f, hy, 0.0f};
    // Sums what both turned half axes reach along each world axis. A 2 x 1 box at scale 1 has hx
    // 1.15 and hy 0.65; turned 90 degrees about z, it reaches 0.65 in x and 1.15 in y.
    const Vec3 half{std::fabs(ex.x) + std::fabs(ey.x), std::fabs(ex.y) + std::fabs(ey.y),
                    std::fabs(ex.z) + std::fabs(ey.z)};
    const Vec3 pad{0.01f, 0.01f, 0.01f};  // rounding of the corners as drawn
    out = {worldCenter - half - pad, worldCenter + half + pad};
    return true;
}

// With useCollider set but no BoxCollider on the object, the fields still decide.
void BoxVisual::localBox(Vec3& outCenter, Vec3& outSize) const {
    outCenter = center;
    outSize = size;
    if (!useCollider) return;
    if (const BoxCollider* box = getComponent<BoxCollider>()) {
        outCenter = box->center();
        outSize = box->size();
    }
}

void BoxVisual::collectDraws(RenderContext& context) {
    if (drawnElsewhere_) return;
    const Transform& t = transform();
    Vec3 c, s;
    localBox(c, s);
    Vec3 scale = t.lossyScale();
    Vec3 worldCenter = t.transformPoint(c);
    float hx = std::fabs(s.x * scale.x) * 0.5f;
    float hy = std::fabs(s.y * scale.y) * 0.5f;
    // A box with no extent in x or y, say from a zero scale, draws nothing; a mirrored one still
    // draws, thanks to fabs.
    if (hx <= 0.0f || hy <= 0.0f) return;
    DrawItem& item = addItem(context, context.depthOf(worldCenter));
    item.values.setColor("_Color", color);
    item.values.setColor("_OutlineColor", outlineColor);
    item.values.setColor("_MossColor", mossColor);
    item.values.setFloat("_OutlineWidth", outlineWidth);
    item.values.setFloat("_CornerRadius", cornerRadius);
    item.values.setFloat("_Style", static_cast<float>(style));
    // Each block gets its own stone pattern, stable as long as it stays put.
    float seed = std::fmod(std::fabs(worldCenter.x * 0.37f + worldCenter.y * 0.71f), 7.0f);
    // At x 10, y 10 the weighted sum is 10.8, which fmod brings down to 3.8; the seed stays from 0
    // to below 7.
    item.values.setFloat("_Seed", seed);
    // Comes after the values from the fields, so that per-renderer ones can replace them.
    applyRendererValues(item);
    const float margin = kMargin;
    // Carries the box's own half size, while the quad below is larger by the margin on each side.
    const float aux[4] = {0.0f, 0.0f, hx, hy};
    item.values.setTexture("_MossTex", context.renderer.shapeMossEdge());
    item.call.shader = context.renderer.shaders().find("shape").get();
    item.call.texture = context.renderer.shapeSurfaces().get();
    item.call.blend = BlendMode::Alpha;
    // The scale passed is one because hx and hy already include the lossy scale.
    QuadBuilder::add(item.call.vertices, worldCenter, t.rotation(), Vec3::one(), -hx - margin, -hy - margin, hx + margin,
                     hy + margin, {0, 0, 1, 1}, Color::white(), aux, true);
}

}  // namespace qm
