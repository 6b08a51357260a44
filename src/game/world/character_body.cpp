/*
 * Resolves a collider to the object that carries its rigid body and compares that with the
 * controller's object, so a character collider on a child object still counts.
 */
#include "game/world/character_body.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/control/character_controller_base.h"

CharacterControllerBase* CharacterBody::Find(const qm::World& a_World) {
    return a_World.findObjectOfType<CharacterControllerBase>();
}

qm::GameObject& CharacterBody::BodyOf(qm::Collider& a_Collider) {
    qm::Rigidbody* body = a_Collider.attachedRigidbody();
    return body ? body->gameObject() : a_Collider.gameObject();
}

bool CharacterBody::IsCharacter(const CharacterControllerBase* a_Character, qm::Collider& a_Collider) {
    // Identity is decided by object address; a null character matches nothing.
    return a_Character && &BodyOf(a_Collider) == &a_Character->gameObject();
}
