/*
 * Answers a trigger contact by passing the stored level number to the world's level switcher and
 * then recolouring the checkpoint marker; either step is skipped when its object is absent.
 */
#include "game/levels/respawn_point_setter.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/levels/check_point.h"
#include "game/levels/in_scene_level_switcher.h"

void RespawnPointSetter::visitFields(qm::FieldVisitor& v) {
    v.field("m_Index", m_Index, "The level number this respawn point belongs to");
    v.field("ck", ck, "The level's checkpoint marker, lit when reached");
}

void RespawnPointSetter::onTriggerEnter(qm::Collider& /*a_Other*/) {
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->SetIndex(m_Index);
    if (checkPoint* marker = ck.get()) marker->changeYellowColor();
}
