/*
 * Finds the ability manager behind an entering collider and applies the configured lock list to
 * it.
 */
#include "game/control/ability_unlock_trigger.h"

#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/control/ability_module_manager.h"

namespace {

// The manager on the entering volume's object, or on the body it belongs to.
AbilityModuleManager* ManagerOf(const qm::Collider& a_Collider) {
    // The collider's own object is tried first; the attached body covers a volume that sits on a
    // different object from the manager.
    if (auto* manager = a_Collider.getComponent<AbilityModuleManager>()) return manager;
    const qm::Rigidbody* body = a_Collider.attachedRigidbody();
    return body ? body->getComponent<AbilityModuleManager>() : nullptr;
}

}  // namespace

void AbilityUnlockTrigger::visitFields(qm::FieldVisitor& v) {
    v.field("m_List", m_List, "Modules to lock or unlock on entry");
    v.field("m_DisableAfterTriggering", m_DisableAfterTriggering, "Fire once, then switch this object off");
}

void AbilityUnlockTrigger::onTriggerEnter(qm::Collider& a_Other) {
    AbilityModuleManager* manager = ManagerOf(a_Other);
    if (!manager) return;
    manager->ApplyAbilityUnlockList(m_List);
    // Reached after a manager was found, so a body without one does not use up a trigger that
    // fires once.
    if (m_DisableAfterTriggering) gameObject().setActive(false);
}
