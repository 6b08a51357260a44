/*
 * Both contact callbacks run one shared test, which reports a death to the level switcher when the
 * hazard is open and the character's collisions are active.
 */
#include "game/world/death_collision.h"

#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/physics/collision.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/world/hazard_contact.h"

void DeathCollision::visitFields(qm::FieldVisitor& v) {
    v.field("openCollision", openCollision, "Kills only while set");
}

void DeathCollision::onCollisionEnter(const qm::Collision& a_Collision) { Touch(a_Collision); }
// Handling ongoing contact too means that a hazard turned deadly under a character already
// touching it still kills.
void DeathCollision::onCollisionStay(const qm::Collision& a_Collision) { Touch(a_Collision); }

void DeathCollision::Touch(const qm::Collision& a_Collision) {
    const ControlledCapsuleCollider* character = HazardContact::CharacterOf(a_Collision.collider);
    if (!character || !openCollision || !character->AreCollisionsActive()) return;
    qm::Log::info("Death triggered by: " + name());
    // Without a switcher in the world the death is only logged.
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->Die("hazard", &gameObject());
}
