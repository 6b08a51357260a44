/*
 * Collects the object's children once at creation and, on firing, sets the start flag of those
 * that have a mover.
 */
#include "game/mechanisms/jiguan_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/world/runner_demo_mover.h"

void JiguanSwitch::visitFields(qm::FieldVisitor& v) {
    v.field("once", once, "Switch the trigger volume off when it fires");
}

void JiguanSwitch::awake() {
    // The list is fixed from here on, so children added later are not started.
    objs.clear();
    for (qm::Transform* child : transform().children()) objs.emplace_back(&child->gameObject());
}

void JiguanSwitch::Fire() {
    if (once) SetTriggerOn(false);
    for (const qm::Ref<qm::GameObject>& obj : objs)
        if (const qm::GameObject* o = obj.get())
            if (RunnerDemoMover* mover = o->getComponent<RunnerDemoMover>()) mover->autoStart = true;
}
