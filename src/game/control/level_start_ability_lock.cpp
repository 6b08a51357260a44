/*
 * Passes m_List to the ability module manager of the chosen character once, in start(); if the
 * character reference is empty or the character has no manager, it does nothing.
 */
#include "game/control/level_start_ability_lock.h"

#include "engine/data/field_visitor.h"
#include "game/control/ability_module_manager.h"
#include "game/control/character_controller_base.h"

void LevelStartAbilityLock::visitFields(qm::FieldVisitor& v) {
    v.field("m_List", m_List, "Modules to lock or unlock at the start");
    v.field("m_Character", m_Character, "The character whose modules are set");
}

void LevelStartAbilityLock::start() {
    const CharacterControllerBase* character = m_Character.get();
    if (AbilityModuleManager* manager = character ? character->GetAbilityModuleManager() : nullptr)
        manager->ApplyAbilityUnlockList(m_List);
}
