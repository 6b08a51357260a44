/*
 * Collects the quads for box skins, edge strips, rims, decorations and water each frame, and sends
 * every non-empty batch out as one draw item. Before that, prepare must have run, from start or
 * from the first collectDraws: it builds the shared SceneryMap, switches off the BoxVisuals it
 * replaces and scatters the decorations. release undoes this and clears ready_, so a later draw
 * prepares again. Decorations refer to their box by index into the map's solids, so they hold only
 * for the list they were placed from.
 */
#include "engine/render/scenery_dressing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/box_visual.h"
#include "engine/render/camera.h"
#include "engine/render/procedural/noise.h"
#include "engine/render/procedural/scenery_art.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery_map.h"
#include "engine/render/sorting_layers.h"

namespace qm {

namespace {

// Draw orders in the "Default" layer: behind the boxes that keep their own look (order 0),
// the props (5..8) and the character; the water in front of a swimmer.
constexpr int kFillOrder = -4;
// Shade goes over the fill but under the top strip, so the strip covers the upper ends of the side
// shadows.
constexpr int kShadeOrder = -3;
constexpr int kTopOrder = -2;
constexpr int kDecorOrder = -1;
constexpr int kWaterOrder = 12;

constexpr float kTopTile = 4.0f;   // world width of one repeat of a top strip
constexpr float kRimLine = 0.05f;  // the lit line along open sides
constexpr float kRimShade = 0.4f;  // and the shadow inside it
constexpr float kUnderShade = 0.35f;
constexpr float kOverhang = 0.08f; // a top strip runs this far past an open corner
// Tolerance in world units within which a span's end counts as lying on the box's own edge.
constexpr float kSame = 0.05f;

struct View {
    float x0, y0, x1, y1;
};

// The same with the colour changing from left to right.
void quadAcross(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, Color left, Color right) {
    // v is 0 at the top and 1 at the bottom, the same way round as in appendQuad.
    const Vertex bl{x0, y0, 0, 0, 1, left.r, left.g, left.b, left.a};
    const Vertex br{x1, y0, 0, 1, 1, right.r, right.g, right.b, right.a};
    const Vertex tr{x1, y1, 0, 1, 0, right.r, right.g, right.b, right.a};
    const Vertex tl{x0, y1, 0, 0, 0, left.r, left.g, left.b, left.a};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// A quad over world corners (bottom-left, bottom-right, top-right, top-left) with its uv
// per corner.
void quadCorners(std::vector<Vertex>& out, const Vec3 (&c)[4], const Vec2 (&uv)[4], Color col) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{c[i].x, c[i].y, 0, uv[i].x, uv[i].y, col.r, col.g, col.b, col.a};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// A world-textured fill over [x0, x1] x [y0, y1] clipped to the view.
void fillRect(std::vector<Vertex>& out, const View& view, float x0, float y0, float x1, float y1, float tile,
              Color tint) {
    // Callers may pass rectangles partly or wholly outside the view, even inverted ones; whatever
    // is empty after the clip adds nothing.
    x0 = std::max(x0, view.x0);
    x1 = std::min(x1, view.x1);
    y0 = std::max(y0, view.y0);
    y1 = std::min(y1, view.y1);
    if (x1 <= x0 || y1 <= y0) return;
    // Texture coordinates come from the world position, so the pattern runs on without a seam
    // between touching boxes and between a box and its reaches. y is negated because v grows
    // downwards: with tile 4, y from 0 to 2 gives v -0.5 at the top and 0 at the bottom.
    appendQuad(out, x0, y0, x1, y1, x0 / tile, -y1 / tile, x1 / tile, -y0 / tile, tint, tint);
}

// Compares the live pose with the one recorded in the map; z and scale take no part. Quaternions
// are compared component by component, so q and -q count as different although they mean the same
// rotation.
bool poseUnchanged(const Transform& t, const SceneryMap::Solid& s) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    return std::fabs(p.x - s.position.x) < 1e-4f && std::fabs(p.y - s.position.y) < 1e-4f &&
           std::fabs(q.x - s.rotation.x) < 1e-5f && std::fabs(q.y - s.rotation.y) < 1e-5f &&
           std::fabs(q.z - s.rotation.z) < 1e-5f && std::fabs(q.w - s.rotation.w) < 1e-5f;
}

// The result depends only on the place, `k` and the seed, so the same box gets the same
// decorations each time. Positions are rounded to eighths of a unit: x 2.0 and 2.05 both become
// 16. `k` and the seed separate the several choices made at one spot, and callers treat the result
// as a number from 0 to 1.
float decorHash(float x, float y, int k, std::uint32_t seed) {
    return noise::hash(static_cast<int>(std::lround(x * 8.0f)) + k * 7919, static_cast<int>(std::lround(y * 8.0f)), seed);
}

}  // namespace

void SceneryDressing::visitFields(FieldVisitor& v) {
    v.field("decorations", decorations, "ferns, mushrooms, roots, stalactites and vines along the open faces");
    visitRendererFields(v);
}

void SceneryDressing::awake() { SceneryMap::of(world()).invalidate(); }

void SceneryDressing::onDisable() { release(); }

void SceneryDressing::release() {
    // A visual may have been destroyed since it was taken over, so each reference is resolved
    // again before it is switched back on.
    for (Ref<BoxVisual>& v : replaced_)
        if (BoxVisual* visual = v.get()) visual->setDrawnElsewhere(false);
    replaced_.clear();
    decor_.clear();
    ready_ = false;
}

void SceneryDressing::start() {
    // Read the scene before the first frame where it is drawn; the first draw does it
    // otherwise (a renderer added later).
    const Renderer* renderer = world().system<Renderer>();
    if (renderer && renderer->draws()) prepare();
}

void SceneryDressing::prepare() {
    // Set before the early return, so an undressed scene is not prepared again on every draw.
    ready_ = true;
    SceneryMap& map = SceneryMap::of(world());
    map.ensureBuilt(world());
    if (!map.dressed()) return;
    // The dressing draws these boxes now; their own look would only be painted over.
    for (const SceneryMap::Solid& s : map.solids())
        if (BoxVisual* v = s.visual.get(); v && !v->drawnElsewhere()) {
            // Only visuals still drawing themselves are taken over and remembered, so release
            // switches back on just those this component switched off.
            v->setDrawnElsewhere(true);
            replaced_.emplace_back(v);
        }
    for (const SceneryMap::Water& w : map.waters())
        if (BoxVisual* v = w.visual.get(); v && !v->drawnElsewhere()) {
            v->setDrawnElsewhere(true);
            replaced_.emplace_back(v);
        }
    // The flag is read only here, so a change made later shows after the next prepare.
    if (decorations) placeDecorations();
}

// Walks along every open top and underside in uneven steps and uses decorHash at each stop to
// decide whether something grows there, which decoration, its size and whether it is mirrored.
void SceneryDressing::placeDecorations() {
    const SceneryMap& map = SceneryMap::of(world());
    decor_.clear();
    for (std::size_t i = 0; i < map.solids().size(); ++i) {
        const SceneryMap::Solid& s = map.solids()[i];
        if (s.turned) continue;
        const SceneryLook& look = sceneryLook(s.scenery);
        float standWeight = 0.0f, hangWeight = 0.0f;
        // The weights are summed separately for standing and hanging decorations, as each kind is
        // drawn from its own pool.
        for (const DecorLook& d : look.decorations) (d.hangs ? hangWeight : standWeight) += d.weight;
        auto place = [&](const std::vector<SceneryMap::Span>& spans, bool hangs, float y, float spacing) {
            const float total = hangs ? hangWeight : standWeight;
            // A total above zero also guarantees that the loop below finds at least one decoration
            // of this kind, so `chosen` is set when it is used.
            if (total <= 0.0f) return;
            for (const SceneryMap::Span& span : spans) {
                // Decorations stay on the box itself, not on its reach past the view's side.
                const float a = std::max(span.a, s.x0) + 0.35f, b = std::min(span.b, s.x1) - 0.35f;
                // The first stop lies up to half a spacing in from the end. A span shorter than
                // 0.7 has no room left after the insets, and the loop does not run.
                float x = a + spacing * 0.5f * decorHash(a, y, 0, 301u);
                for (int k = 0; x < b; ++k) {
                    if (decorHash(x, y, 1, 302u) > 0.3f) {
                        // Weighted choice: weights 3 and 1 give a total of 4, so a hash of 0.8
                        // makes pick 3.2, the first entry lowers it to 0.2 and the second takes it
                        // below zero and wins. If rounding leaves a remainder, the last matching
                        // entry stays chosen.
                        float pick = decorHash(x, y, 2, 303u) * total;
                        const DecorLook* chosen = nullptr;
                        for (const DecorLook& d : look.decorations) {
                            if (d.hangs != hangs) continue;
                            chosen = &d;
                            if ((pick -= d.weight) <= 0.0f) break;
                        }
                        const float size = chosen->size * (0.75f + 0.4f * decorHash(x, y, 3, 304u));
                        decor_.push_back({x, y, size, chosen->cell, static_cast<int>(i), hangs,
                                          decorHash(x, y, 4, 305u) > 0.5f, s.scenery});
                    }
                    // Steps run from 0.6 to 1.4 times the spacing, also past a stop left empty.
                    // The spacing must be above zero, or x would not advance and the loop would
                    // not end.
                    x += spacing * (0.6f + 0.8f * decorHash(x, y, 5, 306u));
                }
            }
        };
        // The 0.04 sinks the base a little into the box, so no gap shows between decoration and
        // face.
        place(s.openTop, false, s.y1 - 0.04f, look.decorSpacing);
        place(s.openBottom, true, s.y0 + 0.04f, look.decorSpacing * 1.5f);
    }
    // collectDraws relies on this order for its binary search and for stopping at the view's right
    // side.
    std::sort(decor_.begin(), decor_.end(), [](const Decor& a, const Decor& b) { return a.x < b.x; });
}

bool SceneryDressing::findSprites(RenderContext& context) {
    // white_ is looked up last and doubles as the mark that the search is done. While it is null,
    // nothing is drawn and the next draw searches again.
    if (white_) return true;
    SpriteLibrary& sprites = context.renderer.sprites();
    for (int k = 0; k < kSceneryCount; ++k) {
        const SceneryLook& look = sceneryLook(static_cast<Scenery>(k));
        fill_[static_cast<std::size_t>(k)] = sprites.find(look.fill);
        top_[static_cast<std::size_t>(k)] = sprites.find(look.top);
        atlas_[static_cast<std::size_t>(k)] = sprites.find(look.decor);
    }
    shimmerSprite_ = sprites.find("WaterShimmer");
    white_ = sprites.find("White");
    return white_ != nullptr;
}

void SceneryDressing::collectDraws(RenderContext& context) {
    if (!ready_) prepare();
    const SceneryMap& map = SceneryMap::of(world());
    if (!map.dressed() || !findSprites(context)) return;
    const Camera& cam = context.camera;
    const Vec3 cp = context.cameraPosition;
    const float hw = cam.halfWidth() * 1.05f + 0.5f, hh = cam.orthographicSize * 1.05f + 0.5f;
    const View view{cp.x - hw, cp.y - hh, cp.x + hw, cp.y + hh};
    // Clearing keeps the vectors' capacity, so later frames can refill them without allocating
    // anew.
    for (Batches& b : batches_) {
        b.fill.clear();
        b.top.clear();
        b.decor.clear();
    }
    shade_.clear();
    water_.clear();
    shimmer_.clear();

    // This narrows the boxes by x only; the vertical cut is left to fillRect and to the tests on
    // each face.
    map.solidsAcross(view.x0, view.x1, near_);
    for (int index : near_) {
        const SceneryMap::Solid& s = map.solids()[static_cast<std::size_t>(index)];
        const Transform* t = s.transform.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const SceneryLook& look = sceneryLook(s.scenery);
        Batches& batch = batches_[static_cast<std::size_t>(s.scenery)];
        // The recorded spans and reaches hold only for the recorded pose, so a box that has left
        // it is drawn without rims, reaches or decorations.
        if (s.turned || !poseUnchanged(*t, s)) {
            // A turned or moved box: its own quad, textured in its own frame, and its top edge.
            Vec3 c[4];
            for (int i = 0; i < 4; ++i) c[i] = t->transformPoint(s.local[i]);
            const Vec3 size = t->lossyScale();
            // The absolute scale keeps width and height positive for a mirrored box.
            const float w = (s.local[1].x - s.local[0].x) * std::fabs(size.x), h = (s.local[2].y - s.local[1].y) * std::fabs(size.y);
            // Measured from the box's own corner, so the pattern travels with the box: 6 x 2 with
            // tile 4 gives u up to 1.5 and v up to 0.5.
            const Vec2 uv[4] = {{0, h / look.fillTile}, {w / look.fillTile, h / look.fillTile}, {w / look.fillTile, 0}, {0, 0}};
            quadCorners(batch.fill, c, uv, look.fillTint);
            // Direction of the box's left side, scaled to length one, so the strip's reaches stay
            // in world units at any angle. The lower bound keeps a flat box from dividing by zero.
            const Vec3 up = (c[3] - c[0]) * (1.0f / std::max(h, 1e-4f));
            const float below = std::min(look.topBelow, h);
            const Vec3 e[4] = {c[3] - up * below, c[2] - up * below, c[2] + up * look.topAbove, c[3] + up * look.topAbove};
            const float v1 = (look.topAbove + below) / (look.topAbove + look.topBelow);
            const Vec2 euv[4] = {{0, v1}, {w / kTopTile, v1}, {w / kTopTile, 0}, {0, 0}};
            quadCorners(batch.top, e, euv, Color::white());
            continue;
        }
        // The box, and its reaches to the view's edges.
        const float left = s.left ? view.x0 : s.x0, right = s.right ? view.x1 : s.x1;
        fillRect(batch.fill, view, left, s.y0, right, s.y1, look.fillTile, look.fillTint);
        // Carries a span out to the view's side when it touches an outer edge of a box that
        // reaches that way. With `left` set and x0 at 0, a span starting at 0.02 is stretched to
        // view.x0, while one starting at 3 keeps its start.
        auto outward = [&](const SceneryMap::Span& r, float& a, float& b) {
            a = (s.left && r.a <= s.x0 + kSame) ? view.x0 : r.a;
            b = (s.right && r.b >= s.x1 - kSame) ? view.x1 : r.b;
        };
        for (const SceneryMap::Span& d : s.down) {
            float a, b;
            outward(d, a, b);
            fillRect(batch.fill, view, a, view.y0, b, s.y0, look.fillTile, look.fillTint);
        }
        for (const SceneryMap::Span& u : s.up) {
            float a, b;
            outward(u, a, b);
            fillRect(batch.fill, view, a, s.y1, b, view.y1, look.fillTile, look.fillTint);
        }
        // Open tops get the setting's edge strip.
        const float thick = s.down.empty() ? s.y1 - s.y0 : look.topBelow;
        // The strip may not hang out below a thin box. A box that reaches down counts as thick
        // enough for the whole strip.
        const float below = std::min(look.topBelow, thick);
        // The texture is cut, not squashed: topAbove 0.5, topBelow 1.5 and a box 0.5 thick give
        // below 0.5 and v1 = 1.0 / 2.0 = 0.5, the upper half of the strip.
        const float v1 = (look.topAbove + below) / (look.topAbove + look.topBelow);
        if (s.y1 + look.topAbove >= view.y0 && s.y1 - below <= view.y1)
            for (const SceneryMap::Span& o : s.openTop) {
                float a = std::max(o.a, view.x0), b = std::min(o.b, view.x1);
                // The overhang is added only at a real corner of the box with an open side; where
                // a span ends against a neighbour, the strip would run into it.
                if (std::fabs(o.a - s.x0) < kSame && !s.openLeft.empty()) a -= kOverhang;
                if (std::fabs(o.b - s.x1) < kSame && !s.openRight.empty()) b += kOverhang;
                // u follows world x, so the strips of adjoining boxes continue each other.
                if (b > a) appendQuad(batch.top, a, s.y1 - below, b, s.y1 + look.topAbove, a / kTopTile, 0, b / kTopTile, v1,
                                Color::white(), Color::white());
            }
        // Open sides: a lit line and a soft shadow inside it; undersides: a shadow.
        const Color shade = look.rimShade, clear = look.rimShade.withAlpha(0.0f);
        for (const SceneryMap::Span& o : s.openLeft) {
            const float a = std::max(o.a, view.y0), b = std::min(o.b, view.y1);
            if (b <= a || s.x0 < view.x0 - 1 || s.x0 > view.x1 + 1) continue;
            quadAcross(shade_, s.x0, a, s.x0 + kRimShade, b, shade, clear);
            // The line straddles the edge, 0.02 outside and 0.05 inside, and is added after the
            // shadow so that it lies on top of it.
            quadAcross(shade_, s.x0 - kRimLine * 0.4f, a, s.x0 + kRimLine, b, look.rimLight, look.rimLight);
        }
        for (const SceneryMap::Span& o : s.openRight) {
            const float a = std::max(o.a, view.y0), b = std::min(o.b, view.y1);
            if (b <= a || s.x1 < view.x0 - 1 || s.x1 > view.x1 + 1) continue;
            // Mirror of the left side: the shadow is darkest at the face on the right and fades
            // inwards.
            quadAcross(shade_, s.x1 - kRimShade, a, s.x1, b, clear, shade);
            quadAcross(shade_, s.x1 - kRimLine, a, s.x1 + kRimLine * 0.4f, b, look.rimLight, look.rimLight);
        }
        if (s.y0 >= view.y0 - 1 && s.y0 <= view.y1 + 1)
            for (const SceneryMap::Span& o : s.openBottom) {
                const float a = std::max(o.a, view.x0), b = std::min(o.b, view.x1);
                // Darkest at the underside and fading upwards; the height is capped so the shadow
                // does not rise out of a thin box.
                if (b > a) appendQuad(shade_, a, s.y0, b, s.y0 + std::min(kUnderShade, s.y1 - s.y0), 0, 0, 1, 1, shade, clear);
            }
    }

    // Decorations in view, on boxes that are where they were.
    if (!decor_.empty()) {
        // The margin of 2 units keeps a decoration whose centre is outside the view but whose half
        // width still reaches in, up to a size of 4.
        auto first = std::lower_bound(decor_.begin(), decor_.end(), view.x0 - 2.0f,
                                      [](const Decor& d, float x) { return d.x < x; });
        // Half a texel inside the cell's clear border.
        const float insetU = 1.5f / (SceneryArt::kDecorCell * SceneryArt::kDecorColumns);
        const float insetV = 1.5f / (SceneryArt::kDecorCell * SceneryArt::kDecorRows);
        const float cw = 1.0f / SceneryArt::kDecorColumns, ch = 1.0f / SceneryArt::kDecorRows;
        for (auto it = first; it != decor_.end() && it->x <= view.x1 + 2.0f; ++it) {
            const Decor& d = *it;
            if (d.y < view.y0 - d.size || d.y > view.y1 + d.size) continue;
            const SceneryMap::Solid& s = map.solids()[static_cast<std::size_t>(d.solid)];
            const Transform* t = s.transform.get();
            // The decorations of a moved box are left out; their stored places would leave them
            // floating where the box used to be.
            if (!t || !t->gameObject().activeInHierarchy() || !poseUnchanged(*t, s)) continue;
            // Cells count row by row: with 4 columns, cell 6 is column 2 of row 1.
            const float u0 = (d.cell % SceneryArt::kDecorColumns) * cw + insetU;
            const float v0 = (d.cell / SceneryArt::kDecorColumns) * ch + insetV;
            const float u1 = u0 + cw - 2.0f * insetU;
            // Swapping the two u ends mirrors the picture without changing the quad.
            const float ua = d.flip ? u1 : u0, ub = d.flip ? u0 : u1;
            // The stored y is the point of attachment: the top of a hanging decoration, the foot
            // of a standing one.
            const float y0 = d.hangs ? d.y - d.size : d.y, y1 = d.hangs ? d.y : d.y + d.size;
            appendQuad(batches_[static_cast<std::size_t>(d.scenery)].decor, d.x - d.size * 0.5f, y0, d.x + d.size * 0.5f, y1, ua,
                 v0, ub, v0 + ch - 2.0f * insetV, Color::white(), Color::white());
        }
    }

    // Water: a body darkening with depth, a bright surface line and a drifting shimmer.
    for (const SceneryMap::Water& w : map.waters()) {
        if (w.x1 < view.x0 || w.x0 > view.x1 || w.y1 < view.y0 || w.y0 > view.y1) continue;
        const Transform* t = w.transform.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const SceneryLook& look = sceneryLook(w.scenery);
        const float x0 = std::max(w.x0, view.x0), x1 = std::min(w.x1, view.x1);
        // Water 6 or more units deep gets the full deep colour at its bottom; at 3 units the
        // bottom is halfway between the two colours.
        const float deep = std::min(1.0f, (w.y1 - w.y0) / 6.0f);
        appendQuad(water_, x0, std::max(w.y0, view.y0), x1, w.y1, 0, 0, 1, 1, Color::lerp(look.waterBody, look.waterDeep, deep),
             look.waterBody);
        appendQuad(water_, x0, w.y1 - 0.05f, x1, w.y1 + 0.02f, 0, 0, 1, 1, look.waterSurface, look.waterSurface);
        const float drift = context.time * 0.25f;
        const Color glint = look.waterSurface.withAlpha(0.55f);
        // In water shallower than 0.6 the shimmer shrinks to the depth there is, so it does not
        // show below the bottom.
        const float band = std::min(0.6f, w.y1 - w.y0);
        // Two layers slide against each other so the glints do not move as one sheet. For this one
        // u grows with time, moving it left by 4 * 0.25 = 1 unit per unit of time; the next has x
        // negated and moves right by 3 * 0.7 * 0.25 = 0.525.
        appendQuad(shimmer_, x0, w.y1 - band, x1, w.y1, x0 / 4.0f + drift, 0, x1 / 4.0f + drift, 1, glint.withAlpha(0.0f), glint);
        appendQuad(shimmer_, x0, w.y1 - band * 0.7f, x1, w.y1, -x0 / 3.0f + drift * 0.7f, 0.3f, -x1 / 3.0f + drift * 0.7f, 1,
             glint.withAlpha(0.0f), glint.withAlpha(0.35f));
    }

    const int layer = SortingLayers::indexOf("Default");
    const float depth = context.depthOf({cp.x, cp.y, 0.0f});
    auto emit = [&](std::vector<Vertex>& vertices, const Sprite* sprite, int order, BlendMode blend) {
        // An empty batch or a sprite that was not found makes no draw item.
        if (vertices.empty() || !sprite) return;
        DrawItem& item = context.list.add(layer, order, depth, creationSequence());
        item.values.setColor("_Color", Color::white());
        applyRendererValues(item);
        item.call.shader = context.renderer.shaders().find("unlit").get();
        item.call.texture = sprite->texture.get();
        item.call.blend = blend;
        // The vertices are copied, which leaves the batch its own storage for the next frame.
        item.call.vertices = vertices;
    };
    // Fill, strip and decorations need a batch per setting because each setting has its own
    // textures. Shade and water take their colour from the vertices over the white sprite, so one
    // batch serves all settings.
    for (int k = 0; k < kSceneryCount; ++k) {
        Batches& b = batches_[static_cast<std::size_t>(k)];
        emit(b.fill, fill_[static_cast<std::size_t>(k)].get(), kFillOrder, BlendMode::Alpha);
        emit(b.top, top_[static_cast<std::size_t>(k)].get(), kTopOrder, BlendMode::Alpha);
        emit(b.decor, atlas_[static_cast<std::size_t>(k)].get(), kDecorOrder, BlendMode::Alpha);
    }
    emit(shade_, white_.get(), kShadeOrder, BlendMode::Alpha);
    emit(water_, white_.get(), kWaterOrder, BlendMode::Alpha);
    emit(shimmer_, shimmerSprite_.get(), kWaterOrder, BlendMode::Additive);
}

}  // namespace qm
