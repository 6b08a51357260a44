/*
 * Draws level bounds, start points and marked trigger boxes as a debug source. The objects are
 * looked up again on each draw, so levels and markers that come or go need no bookkeeping here.
 */
#include "game/levels/levels_debug_view.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/debug_draw.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/show_kuang.h"

namespace {

const qm::Color kStartPoint(1.0f, 0.7f, 0.7f, 1.0f);  // 70 % of the way from red to white
const qm::Color kLevelBounds(0.45f, 0.75f, 1.0f, 0.8f);
const qm::Color kMarkedTrigger(0.0f, 1.0f, 0.0f, 0.2f);
constexpr float kStartPointRadius = 0.5f;

void drawLevels(qm::World& world, qm::DebugDraw& d) {
    for (InSceneLevel* level : world.findObjectsOfType<InSceneLevel>()) {
        qm::Bounds b;
        // The rectangle is given as centre and half size. A level without bounds still gets its
        // start circle.
        if (level->GetBounds(b)) d.rect(b.center(), b.size() * 0.5f, kLevelBounds);
        d.circle(level->GetStartPosition(), kStartPointRadius, kStartPoint);
    }
    for (showKuang* marker : world.findObjectsOfType<showKuang>()) {
        if (!marker->drawKuang) continue;
        for (qm::BoxCollider* box : marker->gameObject().getComponents<qm::BoxCollider>()) {
            if (!box->isActiveAndEnabled()) continue;
            const qm::Bounds b = box->bounds();
            d.rect(b.center(), b.size() * 0.5f, kMarkedTrigger);
        }
    }
}

}  // namespace

void addLevelsDebugView(qm::World& world) {
    // The world is captured by reference, so it has to outlive the source added here.
    qm::DebugDraw::of(world).addSource([&world](qm::DebugDraw& d) { drawLevels(world, d); });
}
