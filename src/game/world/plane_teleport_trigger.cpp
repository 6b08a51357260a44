/*
 * Puts the character at the goal on a press of the teleport button inside the trigger. Enter and
 * stay events share TryTeleport(), so the press may come on arrival or later, while the character
 * remains inside. Character, button and goal are checked in turn, and the position changes only
 * when all three are there.
 */
#include "game/world/plane_teleport_trigger.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_collider.h"
#include "game/control/character_controller_base.h"
#include "game/input/button_input.h"
#include "game/input/player_input.h"
#include "game/world/character_body.h"

namespace {

constexpr const char* kTeleportInput = "TeleportEnter";

}  // namespace

void PlaneTeleportTrigger::visitFields(qm::FieldVisitor& v) {
    v.field("m_Goal", m_Goal, "Where the character is put");
    v.field("m_ResetVelocityAfterTeleport", m_ResetVelocityAfterTeleport, "Stop the character when it arrives");
}

void PlaneTeleportTrigger::awake() { m_Character = CharacterBody::Find(world()); }

void PlaneTeleportTrigger::onTriggerEnter(qm::Collider& a_Other) { TryTeleport(a_Other); }
void PlaneTeleportTrigger::onTriggerStay(qm::Collider& a_Other) { TryTeleport(a_Other); }

void PlaneTeleportTrigger::TryTeleport(qm::Collider& a_Other) {
    // Looks again when awake() found no character or the reference has since become empty.
    if (!m_Character) m_Character = CharacterBody::Find(world());
    CharacterControllerBase* character = m_Character.get();
    if (!CharacterBody::IsCharacter(character, a_Other)) return;
    PlayerInput* input = character->GetPlayerInput();
    ButtonInput* button = input ? input->GetButton(kTeleportInput) : nullptr;
    if (!button || !button->m_WasJustPressed) return;
    const qm::Transform* goal = m_Goal.get();
    // Tested after the button, so a missing goal is logged once per press and not on each stay
    // event.
    if (!goal) {
        qm::Log::info("Goal of PlaneTeleportTrigger is not assigned. Can't teleport");
        return;
    }
    character->SetPosition(goal->position());
    if (m_ResetVelocityAfterTeleport)
        if (ControlledCollider* collider = character->GetCollider()) collider->SetVelocity(qm::Vec2::zero());
}
