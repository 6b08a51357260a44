/*
 * Multiplies a touching character's velocity on each contact step, skipping other colliders and
 * characters whose collisions are off.
 */
#include "game/ui/slide.h"

#include "engine/data/field_visitor.h"
#include "engine/physics/collision.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/world/hazard_contact.h"

void slide::visitFields(qm::FieldVisitor& v) { v.field("AddSpeed", AddSpeed, "velocity factor per step of contact"); }

qm::Vec2 slide::SpeedUp(qm::Vec2 velocity, float addSpeed) {
    const qm::Vec2 faster = velocity * addSpeed;
    // The cap keeps the direction. With a factor of 2, speed 8 becomes 16, and the next step's 32
    // is cut to 25.
    return faster.length() > kMaxSpeed ? faster.normalized() * kMaxSpeed : faster;
}

void slide::onCollisionStay(const qm::Collision& collision) {
    ControlledCapsuleCollider* character = HazardContact::CharacterOf(collision.collider);
    if (!character || !character->AreCollisionsActive()) return;
    character->SetVelocity(SpeedUp(character->GetVelocity(), AddSpeed));
}
