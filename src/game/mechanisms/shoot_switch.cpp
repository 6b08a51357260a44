/*
 * Writes openshoot on the turrets directly; a turret reads the flag in its lateUpdate and draws or
 * erases its beam there.
 */
#include "game/mechanisms/shoot_switch.h"

#include "engine/data/field_visitor.h"
#include "game/mechanisms/shoo_t.h"

void ShootSwitch::visitFields(qm::FieldVisitor& v) {
    v.field("manager", manager, "The turret an opening switch switches on");
    v.field("ToOpen", ToOpen, "Opens manager (else closes closeManager)");
    v.field("closeManager", closeManager, "Turrets a closing switch closes, and every level start closes");
}

void ShootSwitch::CloseAll() {
    for (const qm::Ref<ShooT>& turret : closeManager)
        if (ShooT* t = turret.get()) t->openshoot = false;
}

void ShootSwitch::Fire() {
    if (ToOpen) {
        if (ShooT* turret = manager.get()) turret->openshoot = true;
    } else {
        CloseAll();
    }
    SetTriggerOn(false);
}

void ShootSwitch::ResetStart() {
    TriggerSwitch::ResetStart();
    // Happens for opening switches too, so one that lists its own turret in closeManager has it
    // off again at each level start. The manager reference is not touched here.
    CloseAll();
}
