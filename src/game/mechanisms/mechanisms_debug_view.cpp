/*
 * Adds a draw callback that looks up the flyAlways objects afresh on each call, so the drawn areas
 * follow their current field values.
 */
#include "game/mechanisms/mechanisms_debug_view.h"

#include "engine/core/world.h"
#include "engine/render/debug_draw.h"
#include "game/mechanisms/fly_always.h"

namespace {

const qm::Color kSkyArea(0.6f, 0.9f, 1.0f, 0.6f);

void drawSkyAreas(qm::World& world, qm::DebugDraw& d) {
    for (const flyAlways* sky : world.findObjectsOfType<flyAlways>()) {
        if (!sky->drawKuang) continue;
        // The box is given by its middle and half extents: leftPos 2 and rightPos 10 give centre x
        // 6 and half width 4.
        const qm::Vec3 centre{(sky->leftPos + sky->rightPos) * 0.5f, (sky->DownPosY + sky->upPosY) * 0.5f, 0.0f};
        const qm::Vec3 half{(sky->rightPos - sky->leftPos) * 0.5f, (sky->upPosY - sky->DownPosY) * 0.5f, 0.0f};
        d.rect(centre, half, kSkyArea);
    }
}

}  // namespace

void addMechanismsDebugView(qm::World& world) {
    // The lambda holds the world by reference, so it must not be called after that world is gone.
    qm::DebugDraw::of(world).addSource([&world](qm::DebugDraw& d) { drawSkyAreas(world, d); });
}
