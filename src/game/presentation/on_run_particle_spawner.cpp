/*
 * Emits dust while the character runs, in one of two amounts per physics step. The step takes the
 * speed along the ground from the velocity and the ground normal, stops below the low threshold
 * and picks the amount by the high one. Particles are counted per step, not per distance, so the
 * density of the dust also depends on the step rate.
 */
#include "game/presentation/on_run_particle_spawner.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_state.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/presentation/particle_aim.h"
#include "game/presentation/presentation_execution_order.h"

int OnRunParticleSpawner::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void OnRunParticleSpawner::visitFields(qm::FieldVisitor& v) {
    v.field("m_Collider", m_Collider, "The character's body");
    v.field("m_LowThreshold", m_LowThreshold, "Least speed along the ground for dust");
    v.field("m_HighThreshold", m_HighThreshold, "Speed along the ground from which the high count is emitted");
    v.field("m_ParticleSystem", m_ParticleSystem, "Emitter moved to the ground point");
    v.field("m_LowEmissionCount", m_LowEmissionCount, "Particles per step below the high threshold");
    v.field("m_HighEmissionCount", m_HighEmissionCount, "Particles per step from the high threshold up");
}

void OnRunParticleSpawner::physicsStep() {
    ControlledCapsuleCollider* collider = m_Collider.get();
    qm::ParticleSystem* particles = m_ParticleSystem.get();
    if (!collider || !particles || !collider->IsGrounded()) return;
    const CGroundedInfo& ground = collider->GetGroundedInfo();
    const qm::Vec2 v = collider->GetVelocity();
    const qm::Vec2 n = ground.GetNormal();
    // Projecting onto the direction along the surface leaves out motion into or off it: with
    // direction (1, 0), a velocity of (6, -2) counts as 6.
    const float speed = qm::Vec2::dot(v, CState::GetDirectionAlongNormal(v, n));
    if (speed < m_LowThreshold) return;
    // With thresholds 3 and 8, a speed of 2.9 has already returned, 3 up to just under 8 takes the
    // low count, and 8 or more the high one.
    const int count = speed >= m_HighThreshold ? m_HighEmissionCount : m_LowEmissionCount;
    ParticleAim::AimAndEmit(*particles, ground.GetPoint(), qm::Vec3(n.x, n.y, 0.0f), count);
}
