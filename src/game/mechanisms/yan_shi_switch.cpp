/*
 * Gathers movers from the object tree when enabled and sets autoStart on those whose references
 * still resolve when it fires.
 */
#include "game/mechanisms/yan_shi_switch.h"

#include "engine/core/game_object.h"
#include "game/world/runner_demo_mover.h"

void yanShiSwitch::onEnable() {
    // Without clearing, each new enabling would list the same movers again.
    manager.clear();
    for (RunnerDemoMover* mover : gameObject().getComponentsInChildren<RunnerDemoMover>()) manager.emplace_back(mover);
    TriggerSwitch::onEnable();
}

void yanShiSwitch::Fire() {
    for (const qm::Ref<RunnerDemoMover>& mover : manager)
        if (RunnerDemoMover* m = mover.get()) m->autoStart = true;
    SetTriggerOn(false);
}
