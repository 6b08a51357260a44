/*
 * Emits dust while the character slides along a wall. Each physics step reads the collider's side
 * contacts and velocity, filters them by ray count and speed, and passes the side point and normal
 * to ParticleAim, which moves, turns and fires the emitter.
 */
#include "game/presentation/on_wall_slide_particle_spawner.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/presentation/particle_aim.h"
#include "game/presentation/presentation_execution_order.h"

int OnWallSlideParticleSpawner::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void OnWallSlideParticleSpawner::visitFields(qm::FieldVisitor& v) {
    v.field("m_Collider", m_Collider, "The character's body");
    v.field("m_Threshold", m_Threshold, "Least speed along the wall for dust");
    v.field("m_ParticleSystem", m_ParticleSystem, "Emitter moved to the side point");
    v.field("m_EmissionCount", m_EmissionCount, "Particles per step");
}

void OnWallSlideParticleSpawner::physicsStep() {
    ControlledCapsuleCollider* collider = m_Collider.get();
    qm::ParticleSystem* particles = m_ParticleSystem.get();
    if (!collider || !particles) return;
    const CSideCastInfo& side = collider->GetSideCastInfo();
    if (side.m_WallCastCount < 2) return;
    const qm::Vec2 v = collider->GetVelocity();
    const qm::Vec2 n = side.GetSideNormal();
    // The dot product keeps just the part of the velocity along the wall, so pressing into it adds
    // nothing. A speed equal to m_Threshold still emits.
    if (qm::Vec2::dot(v, CState::GetDirectionAlongNormal(v, n)) < m_Threshold) return;
    ParticleAim::AimAndEmit(*particles, side.GetSidePoint(), qm::Vec3(n.x, n.y, 0.0f), m_EmissionCount);
}
