/*
 * Emits a burst of particles when the controller reports a jump, placed by what the character
 * touches. onEnable subscribes OnJump to the controller's event and onDisable ends that
 * subscription. OnJump tries the ground, then the wall, then the bottom of the body, and stops at
 * the first that applies.
 */
#include "game/presentation/on_jump_particle_spawner.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/presentation/particle_aim.h"

void OnJumpParticleSpawner::visitFields(qm::FieldVisitor& v) {
    v.field("m_CharacterController", m_CharacterController, "Controller whose jumps puff");
    v.field("m_Collider", m_Collider, "The character's body: where the puff starts");
    v.field("m_ParticleSystem", m_ParticleSystem, "Emitter moved to the jump");
    v.field("m_EmissionCount", m_EmissionCount, "Particles per jump");
}

void OnJumpParticleSpawner::onEnable() {
    GroundedCharacterController* controller = m_CharacterController.get();
    if (!controller) return;
    // Kept apart from the public m_CharacterController, so that onDisable unsubscribes from the
    // controller that issued the id even if the public reference has been changed since.
    m_Subscribed = controller;
    m_SubscriptionId = controller->OnJump.Subscribe([this] { OnJump(); });
}

void OnJumpParticleSpawner::onDisable() {
    // Null when onEnable found no controller; there is then no subscription to end.
    if (GroundedCharacterController* controller = m_Subscribed.get()) controller->OnJump.Unsubscribe(m_SubscriptionId);
    m_Subscribed = nullptr;
    m_SubscriptionId = 0;
}

void OnJumpParticleSpawner::OnJump() {
    ControlledCapsuleCollider* collider = m_Collider.get();
    qm::ParticleSystem* particles = m_ParticleSystem.get();
    if (!collider || !particles) return;
    // Ground comes before wall: a jump from a corner that touches both puffs from the floor.
    if (collider->IsGrounded()) {
        const CGroundedInfo& ground = collider->GetGroundedInfo();
        const qm::Vec2 n = ground.GetNormal();
        ParticleAim::AimAndEmit(*particles, ground.GetPoint(), qm::Vec3(n.x, n.y, 0.0f), m_EmissionCount);
        return;
    }
    const CSideCastInfo& side = collider->GetSideCastInfo();
    if (side.m_WallCastCount > 1) {
        const qm::Vec2 n = side.GetSideNormal();
        ParticleAim::AimAndEmit(*particles, side.GetSidePoint(), qm::Vec3(n.x, n.y, 0.0f), m_EmissionCount);
        return;
    }
    const qm::Vec3 up = collider->GetUpDirection();
    // One radius from the down centre against the body's own up direction, so a tilted body works
    // too. With the centre at y 1, a radius of 0.5 and up (0, 1, 0), the puff starts at y 0.5.
    const qm::Vec3 bottom = collider->GetDownCenter() - up * collider->GetRadius();
    ParticleAim::AimAndEmit(*particles, bottom, up, m_EmissionCount);
}
