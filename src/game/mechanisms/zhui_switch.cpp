/*
 * Looks the path mover up at each firing instead of storing it, then starts it or changes its
 * stopping, as second selects.
 */
#include "game/mechanisms/zhui_switch.h"

#include "engine/core/game_object.h"
#include "engine/data/field_visitor.h"
#include "game/world/runner_demo_path_mover.h"

void ZhuiSwitch::visitFields(qm::FieldVisitor& v) {
    v.field("objs", objs, "The object carrying the path mover");
    v.field("second", second, "A continue switch (else a start switch)");
}

RunnerDemoPathMover* ZhuiSwitch::PathMover() const {
    const qm::GameObject* carrier = objs.get();
    return carrier ? carrier->getComponent<RunnerDemoPathMover>() : nullptr;
}

void ZhuiSwitch::Fire() {
    RunnerDemoPathMover* mover = PathMover();
    if (!second) {
        // Comes before the null check, so a start switch is used up even when there is no mover.
        SetTriggerOn(false);
        if (mover) mover->buttonStart();
        return;
    }
    // From here on the volume is left switched on, which lets a continue switch fire at every
    // entry.
    if (!mover) return;
    if (mover->reachStop())
        mover->startNextNode();
    else
        mover->stopNum = 0;
}
