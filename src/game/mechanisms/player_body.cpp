/*
 * Answers two separate questions about a collider: whether its object is on the player layer, and
 * which grounded controller goes with it. Neither check implies the other, so a caller that needs
 * both makes both calls, as the spring pad does.
 */
#include "game/mechanisms/player_body.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/control/grounded_character_controller.h"
#include "game/levels/in_scene_level_switcher.h"

bool PlayerBody::IsOnPlayerLayer(const qm::GameObject& a_Object) { return a_Object.layer() == kLayer; }

bool PlayerBody::IsPlayerBody(const qm::Collider& a_Other) { return IsOnPlayerLayer(a_Other.gameObject()); }

GroundedCharacterController* PlayerBody::ControllerOf(const qm::Collider& a_Other) {
    if (auto* controller = a_Other.getComponent<GroundedCharacterController>()) return controller;
    // The collider may sit on another object than the controller, hence the second look at the
    // body it is attached to.
    const qm::Rigidbody* body = a_Other.attachedRigidbody();
    return body ? body->getComponent<GroundedCharacterController>() : nullptr;
}

GroundedCharacterController* PlayerBody::Character(const qm::World& a_World) {
    // When a switcher exists its reference decides, even if it is empty: no scene search follows,
    // and the result is null.
    if (const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(a_World)) return switcher->m_Character.get();
    return a_World.findObjectOfType<GroundedCharacterController>();
}
