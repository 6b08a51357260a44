/*
 * Calls setAuto on each chain whose reference still resolves, skipping empty ones, and then
 * switches its own trigger volume off.
 */
#include "game/mechanisms/manager_switch.h"

#include "engine/data/field_visitor.h"
#include "game/mechanisms/glow_manager.h"

void ManagerSwitch::visitFields(qm::FieldVisitor& v) { v.field("manager", manager, "The light chains it starts"); }

void ManagerSwitch::Fire() {
    for (const qm::Ref<GlowManager>& chain : manager)
        if (GlowManager* c = chain.get()) c->setAuto();
    SetTriggerOn(false);
}
