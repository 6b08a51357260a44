/*
 * Emits bubbles from the physics step while the controller reports the character in water. The
 * step only reads the controller and triggers the emitter, whose pose it leaves alone.
 */
#include "game/presentation/on_swim_particle_respaner.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"
#include "game/control/grounded_character_controller.h"
#include "game/presentation/presentation_execution_order.h"

int OnSwimParticleRespaner::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void OnSwimParticleRespaner::visitFields(qm::FieldVisitor& v) {
    v.field("m_CharacterController", m_CharacterController, "Controller whose inWater flag is read");
    v.field("m_Threshold", m_Threshold, "Not used");
    v.field("m_ParticleSystem", m_ParticleSystem, "Bubble emitter");
    v.field("m_EmissionCount", m_EmissionCount, "Bubbles per step in water");
}

void OnSwimParticleRespaner::physicsStep() {
    const GroundedCharacterController* controller = m_CharacterController.get();
    qm::ParticleSystem* particles = m_ParticleSystem.get();
    // Either reference may be empty, and then nothing is emitted. At 50 steps a second, a count of
    // 2 gives 100 bubbles a second.
    if (controller && particles && controller->inWater) particles->emit(m_EmissionCount);
}
