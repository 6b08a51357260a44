/*
 * Exposes the template handle and the editor's fold state to a field visitor under fixed names.
 */
#include "game/control/ability_slot.h"

#include "engine/data/field_visitor.h"

void AbilitySlot::visitFields(qm::FieldVisitor& v) {
    v.field("m_AbilityModuleTemplate", m_AbilityModuleTemplate, "An object carrying one configured module");
    v.field("m_IsFoldingOut", m_IsFoldingOut);
}
