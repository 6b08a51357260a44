/*
 * Hands mubiao to the world's level switcher when the trigger fires; without a switcher, firing
 * starts no ending.
 */
#include "game/levels/final_to_start.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/levels/in_scene_level_switcher.h"

void finalToStart::visitFields(qm::FieldVisitor& v) { v.field("mubiao", mubiao, "The ending's target point"); }

void finalToStart::Fire() {
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->finalTostart(mubiao.get());
}
