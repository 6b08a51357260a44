/*
 * Fires for the player layer, then disables its own box; Fire() runs while that box is still on.
 */
#include "game/levels/one_shot_player_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"

void OneShotPlayerTrigger::onTriggerEnter(qm::Collider& a_Other) {
    if (a_Other.gameObject().layer() != kPlayerLayer) return;
    Fire();
    if (qm::BoxCollider* volume = getComponent<qm::BoxCollider>()) volume->setEnabled(false);
}
