/*
 * Writes the running ability's name into a text label and keeps its own object unrotated. The two
 * jobs are independent: physicsStep needs the manager and the label, while lateUpdate works
 * without either.
 */
#include "game/presentation/movement_state_text.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/math/quat.h"
#include "engine/render/text_mesh.h"
#include "game/control/ability_module.h"
#include "game/control/ability_module_manager.h"
#include "game/presentation/presentation_execution_order.h"

int MovementStateText::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void MovementStateText::visitFields(qm::FieldVisitor& v) {
    v.field("m_AbilityModuleManager", m_AbilityModuleManager, "Ability manager whose running module is shown");
    v.field("m_TextMesh", m_TextMesh, "The label");
}

void MovementStateText::physicsStep() {
    const AbilityModuleManager* manager = m_AbilityModuleManager.get();
    qm::TextMesh* label = m_TextMesh.get();
    // With either reference missing, the label keeps its last text.
    if (!manager || !label) return;
    const AbilityModule* current = manager->GetCurrentModule();
    label->text = current ? current->GetName() : "Default";
}

// The world rotation is set, not the local one, so a turned parent is cancelled out; doing it late
// also covers turns made in this frame's updates.
void MovementStateText::lateUpdate() { transform().setRotation(qm::Quat::identity()); }
