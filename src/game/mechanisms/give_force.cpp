/*
 * Overwrites the character's velocity on each stay callback instead of adding to it, so the push
 * does not build up over time.
 */
#include "game/mechanisms/give_force.h"

#include "engine/audio/audio_source.h"
#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/world/hazard_contact.h"

void GiveForce::visitFields(qm::FieldVisitor& v) { v.field("direct", direct, "The velocity given to the character inside"); }

void GiveForce::awake() { audio = getComponent<qm::AudioSource>(); }

void GiveForce::onTriggerStay(qm::Collider& a_Other) {
    ControlledCapsuleCollider* character = HazardContact::CharacterOf(&a_Other);
    // Checked before both effects, so a character with inactive collisions causes no sound either.
    if (!character || !character->AreCollisionsActive()) return;
    character->SetVelocity(direct);
    if (qm::AudioSource* sound = audio.get()) sound->play();
}
