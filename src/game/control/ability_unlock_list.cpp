/*
 * Exposes the list and its entries to field visitors; each entry pairs a module name with the lock
 * state to apply.
 */
#include "game/control/ability_unlock_list.h"

#include "engine/data/field_visitor.h"

void AbilityUnlockList::AbilityUnlockItem::visitFields(qm::FieldVisitor& v) {
    v.field("m_AbilityName", m_AbilityName, "Name of the module");
    v.field("m_Lock", m_Lock, "Lock the module (on) or unlock it (off)");
}

void AbilityUnlockList::visitFields(qm::FieldVisitor& v) { v.field("m_List", m_List); }
