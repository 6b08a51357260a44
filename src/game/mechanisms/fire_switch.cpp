/*
 * Sets the row's flag directly, then switches its own trigger off, even when no row is assigned.
 */
#include "game/mechanisms/fire_switch.h"

#include "engine/data/field_visitor.h"
#include "game/mechanisms/fire_manager.h"

void FireSwitch::visitFields(qm::FieldVisitor& v) { v.field("manager", manager, "The fireball row it starts"); }

void FireSwitch::Fire() {
    if (FireManager* row = manager.get()) row->auto_ = true;
    SetTriggerOn(false);
}
