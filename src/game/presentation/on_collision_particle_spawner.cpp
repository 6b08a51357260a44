/*
 * Turns the collisions recorded by the collider into particle bursts. Each physics step walks that
 * list, measures the velocity each hit took and passes the strong ones on with their point and
 * normal. One emitter serves them all and is aimed anew for each hit.
 */
#include "game/presentation/on_collision_particle_spawner.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/presentation/particle_aim.h"
#include "game/presentation/presentation_execution_order.h"

int OnCollisionParticleSpawner::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void OnCollisionParticleSpawner::visitFields(qm::FieldVisitor& v) {
    v.field("m_Collider", m_Collider, "The character's body whose collisions are read");
    v.field("m_Threshold", m_Threshold, "Least velocity lost in a collision for a burst");
    v.field("m_ParticleSystem", m_ParticleSystem, "Emitter moved to each hit");
    v.field("m_EmissionCount", m_EmissionCount, "Particles per hit");
}

void OnCollisionParticleSpawner::physicsStep() {
    ControlledCapsuleCollider* collider = m_Collider.get();
    qm::ParticleSystem* particles = m_ParticleSystem.get();
    if (!collider || !particles) return;
    // Two hard hits in one step give two bursts. The threshold is inclusive: at 5, a loss of (3,
    // 4) has length 5 and still counts.
    for (const CapsuleCollisionOccurrance& hit : collider->GetCollisionInfo())
        if (hit.m_VelocityLossPure.length() >= m_Threshold)
            ParticleAim::AimAndEmit(*particles, hit.m_Point, hit.m_Normal, m_EmissionCount);
}
