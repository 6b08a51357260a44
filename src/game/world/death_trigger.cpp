/*
 * Checks each entering collider for the character and reports a death to the level switcher if
 * there is one.
 */
#include "game/world/death_trigger.h"

#include "engine/log/log.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/world/hazard_contact.h"

void DeathTrigger::onTriggerEnter(qm::Collider& a_Other) {
    qm::Log::info("dead");
    const ControlledCapsuleCollider* character = HazardContact::CharacterOf(&a_Other);
    // The test runs on entry alone, so collisions that become active while the character is
    // already inside do not kill it.
    if (!character || !character->AreCollisionsActive()) return;
    qm::Log::info("Death triggered by: " + name());
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->Die("trigger", &gameObject());
}
