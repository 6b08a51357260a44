/*
 * Turns a trigger contact into a level change by way of a death; without a switcher, nothing
 * happens.
 */
#include "game/levels/level_transition.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/levels/in_scene_level_switcher.h"

void LevelTransition::visitFields(qm::FieldVisitor& v) {
    v.field("m_Index", m_Index, "The level the character is sent to");
}

void LevelTransition::onTriggerEnter(qm::Collider& /*a_Other*/) {
    InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world());
    if (!switcher) return;
    // Set before the death, whose restart uses the current level.
    switcher->SetIndex(m_Index);
    switcher->Die("transition", &gameObject());
}
