/*
 * Hands the body behind each entering collider to the linked turn point, which filters out
 * everything but the character; without a link nothing happens.
 */
#include "game/world/world_turn_trigger.h"

#include "engine/data/field_visitor.h"
#include "game/world/character_body.h"
#include "game/world/world_turn_point.h"

void WorldTurnTrigger::visitFields(qm::FieldVisitor& v) {
    v.field("m_ActualTurnPoint", m_ActualTurnPoint, "The turn point this trigger reports to");
}

void WorldTurnTrigger::onTriggerEnter(qm::Collider& a_Other) {
    if (WorldTurnPoint* point = m_ActualTurnPoint.get()) point->TryTurning(&CharacterBody::BodyOf(a_Other));
}
