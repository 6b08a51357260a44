/*
 * Rasterises a level's colliders into a grid of marks seen from the side, then reads that grid out
 * as text, pixels or counts. `build` first measures the area to draw, fits the scale to it and
 * sizes the grid, and then paints one kind of mark after another, so that a later kind overwrites
 * an earlier one. What a collider counts as is decided by its components, its layer and its
 * parents. World y grows upwards while rows grow downwards, so each conversion to a row subtracts
 * from `top_`. The lookup tables are indexed by the numeric value of `Mark` and must keep its
 * order.
 */
#include "game/levels/level_map.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/levels/check_point.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/respawn_point_setter.h"

namespace {

using Mark = LevelMap::Mark;

// Components that neither move nor switch anything: what is left on an object (or above
// it, within its level) makes it a mechanism.
constexpr std::string_view kStill[] = {
    "Transform",   "BoxCollider",    "SphereCollider", "CapsuleCollider", "BoxVisual",     "SpriteRenderer",
    "SpriteGlow",  "AudioSource",    "ParticleSystem", "showKuang",       "InSceneLevel",  "checkPoint",
    "RespawnPointSetter", "AbilityUnlockTrigger", "DeathTrigger", "DeathCollision", "OneWayPlatform", "Ladder",
    "Net",
};
constexpr std::string_view kHazards[] = {"DeathTrigger", "DeathCollision", "DeathLine"};

bool has(const qm::GameObject& go, std::string_view type) {
    for (const auto& c : go.components())
        if (type == c->typeName()) return true;
    return false;
}

// A component type missing from `kStill` counts as moving, so a new passive component has to be
// listed there or its objects are drawn as mechanisms.
bool moves(const qm::GameObject& go) {
    for (const auto& c : go.components())
        if (std::find(std::begin(kStill), std::end(kStill), std::string_view(c->typeName())) == std::end(kStill))
            return true;
    return false;
}

// Looks at the object and its parents up to, but not including, the level root, so a plain box
// carried by a moving parent is a mechanism too. Components on the root itself are left out
// because they would turn the whole level into one.
bool isMechanism(const qm::GameObject& go, const qm::GameObject& levelRoot) {
    for (const qm::Transform* t = &go.transform(); t; t = qm::parentOf(*t)) {
        const qm::GameObject& g = qm::gameObjectOf(*t);
        if (&g == &levelRoot) break;
        if (moves(g)) return true;
    }
    return false;
}

struct Painted {
    Mark mark = Mark::Empty;
    bool outline = false;
};

// The first match wins, so the order of the tests is the rule: a hazard on a moving platform comes
// out as Hazard, not Mechanism. Outlined kinds leave their inside unpainted, which keeps what was
// drawn there earlier visible.
Painted classify(const qm::Collider& collider, const qm::GameObject& levelRoot, int level) {
    const qm::GameObject& go = collider.gameObject();
    const std::string layer = collider.world().project().layerToName(go.layer());
    if (const RespawnPointSetter* r = go.getComponent<RespawnPointSetter>()) {
        // When level 3 is mapped, a setter with index 3 is the respawn point, index 4 is the goal,
        // and any other index is an ordinary trigger.
        if (r->getIndex() == level) return {Mark::Respawn, true};
        if (r->getIndex() == level + 1) return {Mark::Goal, true};
        return {Mark::Trigger, true};
    }
    for (std::string_view h : kHazards)
        if (has(go, h)) return {Mark::Hazard, false};
    if (layer == "Hazard") return {Mark::Hazard, false};
    if (has(go, "AbilityUnlockTrigger")) return {Mark::Unlock, true};
    if (layer == "Water") return {Mark::Water, false};
    if (layer == "Climbable" || has(go, "Ladder") || has(go, "Net")) return {Mark::Climbable, false};
    if (has(go, "OneWayPlatform")) return {Mark::OneWay, false};
    if (isMechanism(go, levelRoot)) return {Mark::Mechanism, collider.isTrigger};
    if (collider.isTrigger) return {Mark::Trigger, true};
    return {Mark::Solid, false};
}

// Whether a point of the side view lies inside the shape (its depth ignored).
bool inside(const qm::Shape& shape, double x, double y) {
    if (const auto* box = std::get_if<qm::BoxShape>(&shape)) {
        // The offset from the centre is turned into the box's own axes, where the test is a plain
        // comparison with the half extents. Its z is 0, so the point is taken to lie at the depth
        // of the box's centre.
        const qm::Vec3 local = box->rotation.inverse() *
                               qm::Vec3{static_cast<float>(x) - box->center.x, static_cast<float>(y) - box->center.y, 0.0f};
        return std::fabs(local.x) <= box->halfExtents.x && std::fabs(local.y) <= box->halfExtents.y;
    }
    if (const auto* sphere = std::get_if<qm::SphereShape>(&shape)) {
        const double dx = x - sphere->center.x, dy = y - sphere->center.y;
        return dx * dx + dy * dy <= double(sphere->radius) * sphere->radius;
    }
    // Whatever is neither box nor sphere must be a capsule here; std::get throws for another shape
    // kind.
    const auto& c = std::get<qm::CapsuleShape>(shape);
    const double ax = c.p1.x - c.p0.x, ay = c.p1.y - c.p0.y;
    const double length = ax * ax + ay * ay;
    // `t` is the nearest place on the capsule's axis, clamped to its ends so that the caps come
    // out round. An axis pointing straight into the depth has length 0 in this view; `t` = 0 then
    // avoids the division and leaves a circle around p0.
    const double t = length > 0 ? std::clamp(((x - c.p0.x) * ax + (y - c.p0.y) * ay) / length, 0.0, 1.0) : 0.0;
    const double dx = x - (c.p0.x + t * ax), dy = y - (c.p0.y + t * ay);
    return dx * dx + dy * dy <= double(c.radius) * c.radius;
}

struct Extent {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    void add(double x0, double y0, double x1, double y1) {
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
        // The first box replaces the zero defaults instead of being merged with them; otherwise a
        // level spanning x 100 to 140 would be stretched back to 0.
        if (!any) {
            *this = {x0, y0, x1, y1, true};
            return;
        }
        left = std::min(left, x0);
        bottom = std::min(bottom, y0);
        right = std::max(right, x1);
        top = std::max(top, y1);
    }
};

// Without a switcher or an assigned character nothing is left out.
bool underCharacter(const qm::GameObject& go, const InSceneLevelSwitcher* switcher) {
    if (!switcher || !switcher->m_Character) return false;
    const qm::Transform* character = &switcher->m_Character->transform();
    for (const qm::Transform* t = &go.transform(); t; t = qm::parentOf(*t))
        if (t == character) return true;
    return false;
}

}  // namespace

bool LevelMap::build(qm::World& world, int level, double cellsPerUnit, int maxSide, LevelMap& out, std::string& error) {
    const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world);
    if (!switcher) {
        error = "the scene has no level switcher, so no levels to map";
        return false;
    }
    const InSceneLevel* played = switcher->GetLevel(level);
    if (!played) {
        error = "the scene has no level " + std::to_string(level) + " (its levels are 0 to " +
                std::to_string(switcher->GetLevelCount() - 1) + ")";
        return false;
    }
    const qm::GameObject& root = played->gameObject();

    std::vector<qm::Collider*> colliders;
    for (qm::Collider* c : world.findObjectsOfType<qm::Collider>())
        if (!underCharacter(c->gameObject(), switcher)) colliders.push_back(c);
    Extent extent;
    const qm::Transform* rootTransform = &root.transform();
    auto inLevel = [rootTransform](const qm::GameObject& go) {
        for (const qm::Transform* t = &go.transform(); t; t = qm::parentOf(*t))
            if (t == rootTransform) return true;
        return false;
    };
    for (qm::Collider* c : colliders) {
        const RespawnPointSetter* r = c->gameObject().getComponent<RespawnPointSetter>();
        // The next level's respawn point lies outside this level's tree, so it is accepted by its
        // index. Colliders of other levels do not widen the area, but they are still painted where
        // they reach into it.
        if (!inLevel(c->gameObject()) && !(r && r->getIndex() == level + 1)) continue;
        const qm::Bounds b = c->bounds();
        extent.add(b.min.x, b.min.y, b.max.x, b.max.y);
    }
    if (played->m_StartPoint) {
        const qm::Vec3 p = played->m_StartPoint->position();
        extent.add(p.x, p.y, p.x, p.y);
    }
    if (!extent.any) {
        error = "level " + std::to_string(level) + " has no colliders and no start point to map";
        return false;
    }
    // Besides leaving room at the border, the margin makes both spans at least 4 units, so a level
    // with nothing but a start point does not lead to a division by zero below.
    const double margin = 2.0;
    extent = {extent.left - margin, extent.bottom - margin, extent.right + margin, extent.top + margin, true};
    const double spanX = extent.right - extent.left, spanY = extent.top - extent.bottom;
    double scale = cellsPerUnit;
    // The tighter side decides. With 8 cells per unit, `maxSide` 1000 and a span of 200 by 50, the
    // limits are 5 and 20, so the scale becomes 5 and the grid 1000 by 250.
    scale = std::min(scale, maxSide / spanX);
    scale = std::min(scale, maxSide / spanY);
    // Written as a negation so that NaN fails as well. It also turns away a zero or negative
    // `cellsPerUnit` or `maxSide`, which the clamps below rely on: their upper bound must be at
    // least 1.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "level " + std::to_string(level) + " spans no usable area";
        return false;
    }

    // `out` is first touched here, after the last check, so a failed build leaves the caller's map
    // as it was.
    out = LevelMap{};
    out.cellsPerUnit_ = scale;
    out.left_ = extent.left;
    out.top_ = extent.top;
    out.bottom_ = extent.bottom;
    out.width_ = std::clamp(static_cast<int>(std::ceil(spanX * scale)), 1, maxSide);
    out.height_ = std::clamp(static_cast<int>(std::ceil(spanY * scale)), 1, maxSide);
    out.cells_.assign(static_cast<std::size_t>(out.width_) * out.height_, Mark::Empty);

    // Kinds drawn in order, so that what matters most to a player stays visible.
    for (int kind = 0; kind < kMarks; ++kind) {
        // Each pass goes through all the colliders and paints those whose mark has the number
        // `kind`; the order of the `Mark` enum is therefore the drawing order.
        for (qm::Collider* c : colliders) {
            const Painted p = classify(*c, root, level);
            if (static_cast<int>(p.mark) != kind) continue;
            const qm::Shape shape = c->worldShape();
            // Non-finite shapes are skipped because `paint` converts their bounds to int, which is
            // undefined for NaN or infinity.
            if (qm::isFinite(shape)) out.paint(shape, p.mark, p.outline);
        }
        // Mechanisms with nothing to touch (a fire row's manager, a turning point): a dot.
        if (kind == static_cast<int>(Mark::Mechanism))
            for (qm::Transform* t : root.getComponentsInChildren<qm::Transform>())
                if (moves(t->gameObject()) && !t->gameObject().getComponent<qm::Collider>()) {
                    const qm::Vec3 p = t->position();
                    out.dot(p.x, p.y, Mark::Mechanism);
                }
    }
    // `classify` does not return Checkpoint or Start, so these are drawn after the passes, with
    // the start on top of everything.
    for (const checkPoint* c : root.getComponentsInChildren<checkPoint>()) {
        const qm::Vec3 p = c->transform().position();
        out.dot(p.x, p.y, Mark::Checkpoint);
    }
    if (played->m_StartPoint) {
        const qm::Vec3 p = played->m_StartPoint->position();
        out.dot(p.x, p.y, Mark::Start);
    }
    return true;
}

// Cells outside the grid are dropped silently; `dot` relies on this near the border, and so does
// the thin-shape case in `paint`.
void LevelMap::put(int x, int y, Mark mark) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[static_cast<std::size_t>(y) * width_ + x] = mark;
}

void LevelMap::paint(const qm::Shape& shape, Mark mark, bool outline) {
    const qm::Aabb b = qm::boundsOf(shape);
    // The cell range is cut to the grid. For a shape wholly outside, the lower limit ends up above
    // the upper one, so neither the loops nor the fallback below draw it.
    const int x0 = std::max(0, static_cast<int>(std::floor((b.min.x - left_) * cellsPerUnit_)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((b.max.x - left_) * cellsPerUnit_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((top_ - b.max.y) * cellsPerUnit_)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor((top_ - b.min.y) * cellsPerUnit_)));
    const double cell = 1.0 / cellsPerUnit_;
    // A cell belongs to the shape when its centre does, hence the 0.5. Row 0 covers the strip just
    // under `top_`.
    auto in = [&](int x, int y) { return inside(shape, left_ + (x + 0.5) * cell, top_ - (y + 0.5) * cell); };
    bool any = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!in(x, y)) continue;
            any = true;
            // An edge cell has at least one of its four neighbours outside the shape. Neighbours
            // are tested against the shape and not the grid, so a shape cut off by the border gets
            // no line along the cut.
            if (!outline || !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)) put(x, y, mark);
        }
    // A shape thinner than a cell still shows, as the cell under its centre.
    if (!any && x0 <= x1 && y0 <= y1) {
        // At 4 cells per unit a plank 0.1 high covers 0.4 of a row and can slip between two rows
        // of cell centres.
        const qm::Vec3 c = (b.min + b.max) * 0.5f;
        put(static_cast<int>(std::floor((c.x - left_) * cellsPerUnit_)), static_cast<int>(std::floor((top_ - c.y) * cellsPerUnit_)),
            mark);
    }
}

void LevelMap::dot(double x, double y, Mark mark) {
    const int cx = static_cast<int>(std::floor((x - left_) * cellsPerUnit_));
    const int cy = static_cast<int>(std::floor((top_ - y) * cellsPerUnit_));
    // Half a world unit in cells, limited to 4: 5 cells per unit give 2 and a 5 by 5 square, 20
    // give the limit and 9 by 9, and fewer than 2 give a single cell.
    const int r = std::clamp(static_cast<int>(cellsPerUnit_ * 0.5), 0, 4);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) put(cx + dx, cy + dy, mark);
}

std::array<int, LevelMap::kMarks> LevelMap::counts() const {
    std::array<int, kMarks> out{};
    for (Mark m : cells_) ++out[static_cast<int>(m)];
    return out;
}

char LevelMap::symbol(Mark mark) {
    // The extra element holds the string's terminating zero. A new `Mark` needs its character at
    // the same position here, as well as an entry in the name and colour tables.
    static constexpr char kSymbols[kMarks + 1] = " .~#=HM+^RGCS";
    return kSymbols[static_cast<int>(mark)];
}

const char* LevelMap::describe(Mark mark) {
    static constexpr const char* kNames[kMarks] = {
        "empty",      "trigger",       "water",       "solid ground", "one-way platform", "ladder or net", "mechanism",
        "ability unlock", "hazard",    "respawn point", "goal: the next level's respawn point", "checkpoint",
        "start point",
    };
    return kNames[static_cast<int>(mark)];
}

std::string LevelMap::text() const {
    std::string out;
    // The added 1 per row is for the newline.
    out.reserve(static_cast<std::size_t>(width_ + 1) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) out += symbol(at(x, y));
        out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> LevelMap::rgba() const {
    static constexpr std::uint8_t kColours[kMarks][3] = {
        {22, 24, 38},    // empty: the night
        {120, 124, 150}, // trigger
        {46, 104, 200},  // water
        {122, 88, 58},   // solid ground: earth
        {196, 160, 110}, // one-way platform
        {70, 170, 90},   // ladder or net
        {240, 150, 40},  // mechanism
        {200, 90, 220},  // ability unlock
        {225, 40, 45},   // hazard
        {245, 220, 60},  // respawn point
        {60, 230, 230},  // goal
        {255, 255, 255}, // checkpoint
        {90, 255, 110},  // start point
    };
    std::vector<std::uint8_t> out;
    out.reserve(cells_.size() * 4);
    // `cells_` already runs row by row from the top, so the pixels need no flipping; alpha is 255,
    // fully opaque, for every cell.
    for (Mark m : cells_) {
        const auto& c = kColours[static_cast<int>(m)];
        out.insert(out.end(), {c[0], c[1], c[2], 255});
    }
    return out;
}
