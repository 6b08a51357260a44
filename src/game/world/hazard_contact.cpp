/*
 * Looks for the capsule on the collider's own object first and then on its rigid body's, so a
 * child collider identifies the character too; null gives null.
 */
#include "game/world/hazard_contact.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/collision/controlled_capsule_collider.h"

ControlledCapsuleCollider* HazardContact::CharacterOf(const qm::Collider* a_Other) {
    if (!a_Other) return nullptr;
    if (auto* character = a_Other->getComponent<ControlledCapsuleCollider>()) return character;
    const qm::Rigidbody* body = a_Other->attachedRigidbody();
    return body ? body->getComponent<ControlledCapsuleCollider>() : nullptr;
}
