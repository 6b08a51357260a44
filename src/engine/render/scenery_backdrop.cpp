/*
 * Draws the sky gradient and the parallax layers behind a dressed scene, all placed relative to
 * the camera. Each frame collectDraws makes sure the shared SceneryMap is built, asks blendAt
 * which settings show at the camera's x, then paints the first at full strength and the second
 * with its share as alpha. Sprites are looked up once, on the first dressed draw, and kept in
 * lists that run parallel to each look's layers. A change to a look's layers after that draw would
 * break the pairing by index.
 */
#include "engine/render/scenery_backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery_map.h"
#include "engine/render/sorting_layers.h"

namespace qm {

namespace {

// How far past the view a layer and the sky reach, so a shake or a turn shows no edge.
constexpr float kCover = 1.1f;

}  // namespace

void SceneryBackdrop::visitFields(FieldVisitor& v) {
    v.field("blendWidth", blendWidth, "camera travel over which two settings' backdrops cross-fade");
    visitRendererFields(v);
}

void SceneryBackdrop::awake() { SceneryMap::of(world()).invalidate(); }

// With `blendWidth` 12 and a border at 100, x 97 gives a share of (97 - 88) / 12 = 0.75. At x 100
// the border no longer matches, and sceneryAt alone decides. Without a map the result is the
// default Blend.
SceneryBackdrop::Blend SceneryBackdrop::blendAt(float x) const {
    const SceneryMap* map = world().system<SceneryMap>();
    Blend blend;
    if (!map) return blend;
    blend.first = blend.second = map->sceneryAt(x);
    // Leaving here also keeps the division by `blendWidth` below from meeting zero.
    if (blendWidth <= 0.0f) return blend;
    // The fade runs over the last `blendWidth` before a border, so a level seen from its
    // start (just past its border) shows its own setting alone.
    const auto& regions = map->regions();
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const float border = regions[i].x;
        if (x < border - blendWidth || x >= border) continue;
        // Asking the map just left of the border, not reading the previous region, also works for
        // the first region, which has none before it.
        const Scenery before = map->sceneryAt(border - 1e-3f);
        const Scenery after = regions[i].scenery;
        // Two neighbours of the same setting need no fade, but a later border may still be in
        // range, so the search goes on.
        if (before == after) continue;
        blend.first = before;
        blend.second = after;
        blend.secondShare = mathf::clamp01((x - (border - blendWidth)) / blendWidth);
        break;
    }
    return blend;
}

void SceneryBackdrop::collectDraws(RenderContext& context) {
    SceneryMap& map = SceneryMap::of(world());
    map.ensureBuilt(world());
    if (!map.dressed()) return;
    // A sprite that is not found still takes its slot as null, so sprites_[k][i] keeps belonging
    // to layers[i] and the draw loop skips it.
    if (!ready_) {
        ready_ = true;
        white_ = context.renderer.sprites().find("White");
        for (int k = 0; k < kSceneryCount; ++k)
            for (const BackdropLayerLook& layer : sceneryLook(static_cast<Scenery>(k)).layers)
                sprites_[static_cast<std::size_t>(k)].push_back(context.renderer.sprites().find(layer.sprite));
    }
    const Vec3 cp = context.cameraPosition;
    const Blend blend = blendAt(cp.x);
    const float depth = context.depthOf({cp.x, cp.y, transform().position().z});
    auto drawSetting = [&](Scenery scenery, float alpha) {
        if (alpha <= 0.0f) return;
        const SceneryLook& look = sceneryLook(scenery);
        // Half extents with a margin: an orthographic size of 5 gives 5 * 1.1 + 1 = 6.5 units up
        // and down.
        const float hw = context.camera.halfWidth() * kCover + 1.0f;
        const float hh = context.camera.orthographicSize * kCover + 1.0f;
        if (white_) {
            DrawItem& item = addItem(context, depth);
            item.order = 0;
            item.values.setColor("_Color", Color::white());
            applyRendererValues(item);
            item.call.shader = context.renderer.shaders().find("unlit").get();
            item.call.texture = white_->texture.get();
            // All four corners sample the middle of the white sprite, so the vertex colours alone
            // make the gradient.
            appendQuad(item.call.vertices, cp.x - hw, cp.y - hh, cp.x + hw, cp.y + hh, 0.5f, 0.5f, 0.5f, 0.5f,
                 look.skyBottom.withAlpha(look.skyBottom.a * alpha), look.skyTop.withAlpha(look.skyTop.a * alpha));
        }
        const auto& sprites = sprites_[static_cast<std::size_t>(scenery)];
        for (std::size_t i = 0; i < look.layers.size(); ++i)
            if (const Sprite* s = sprites[i].get(); s && s->texture) drawLayer(context, look.layers[i], *s, alpha, depth);
    };
    drawSetting(blend.first, 1.0f);
    // Away from a border both settings are equal, and drawing the second would only repeat the
    // first.
    if (blend.second != blend.first) drawSetting(blend.second, blend.secondShare);
}

void SceneryBackdrop::drawLayer(RenderContext& context, const BackdropLayerLook& layer, const Sprite& sprite, float alpha,
                                float depth) {
    const Vec3 cp = context.cameraPosition;
    const float hw = context.camera.halfWidth() * kCover + 1.0f;
    const float hh = context.camera.orthographicSize * kCover + 1.0f;
    const float h = layer.height;
    // The width follows the sprite's proportions: height 10 with a 512 x 256 sprite gives 20. The
    // lower bound of 1 avoids dividing by an empty rect's height.
    const float w = h * sprite.rect.width / std::max(sprite.rect.height, 1.0f);
    const float bottom = layer.y + cp.y * layer.factor.y;
    const float top = bottom + h;
    const float viewBottom = cp.y - hh, viewTop = cp.y + hh;
    // A layer that extends past its edge must not be dropped here, because its edge row still
    // fills the view after the picture itself has left it.
    if (!layer.extendDown && top < viewBottom) return;
    if (!layer.extendUp && bottom > viewTop) return;
    DrawItem& item = addItem(context, depth);
    item.order = layer.order;
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = sprite.texture.get();
    if (layer.additive) item.call.blend = BlendMode::Additive;
    const Color tint = layer.tint.withAlpha(layer.tint.a * alpha);
    auto& out = item.call.vertices;
    if (!layer.tile) {
        const float cx = layer.x + cp.x * layer.factor.x;
        appendQuad(out, cx - w * 0.5f, bottom, cx + w * 0.5f, top, 0, 0, 1, 1, tint, tint);
        return;
    }
    // One quad across the view; the texture repeats sideways, anchored so it moves by the factor.
    const float anchor = layer.x + cp.x * layer.factor.x - context.time * layer.drift;
    const float left = cp.x - hw, right = cp.x + hw;
    // u counts picture widths from the anchor: with w 20, anchor 5 and a view from -15 to 25 it
    // runs from -1 to 1, which is two repeats.
    const float u0 = (left - anchor) / w, u1 = (right - anchor) / w;
    const float y0 = std::max(bottom, viewBottom), y1 = std::min(top, viewTop);
    if (y1 > y0) {
        // Clipped to the view: the texture rows follow the cut.
        const float v0 = (top - y1) / h, v1 = (top - y0) / h;
        appendQuad(out, left, y0, right, y1, u0, v0, u1, v1, tint, tint);
    }
    // The edge rows (a hair inside, clear of the filter's reach past them) carried on past the view.
    if (layer.extendDown && bottom > viewBottom)
        appendQuad(out, left, viewBottom, right, std::min(bottom, viewTop), u0, 0.998f, u1, 0.998f, tint, tint);
    // If the whole picture lies below the view, the lower edge becomes viewBottom and the top row
    // fills the view.
    if (layer.extendUp && top < viewTop)
        appendQuad(out, left, std::max(top, viewBottom), right, viewTop, u0, 0.002f, u1, 0.002f, tint, tint);
}

}  // namespace qm
