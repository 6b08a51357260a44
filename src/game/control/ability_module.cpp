/*
 * Holds the state that ability modules share: the controller and collider references, the active
 * flag and the lock flag. InitModule must run first, since the input lookups go through the
 * controller reference it stores. StartModule and EndModule wrap the virtual hooks so that the
 * flag changes whatever a derived module does.
 */
#include "game/control/ability_module.h"

#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_collider.h"
#include "game/control/character_controller_base.h"
#include "game/input/player_input.h"

void AbilityModule::visitFields(qm::FieldVisitor& v) {
    v.field("m_Priority", m_Priority, "Higher wins when several modules apply");
    v.field("m_ModuleName", m_ModuleName, "Name for lookups and the default animation state");
}

CharacterControllerBase* AbilityModule::GetCharacterControllerBase() const { return m_CharacterControllerBase.get(); }

ControlledCollider* AbilityModule::GetControlledColliderBase() const { return m_ControlledColliderBase.get(); }

void AbilityModule::InitModule(CharacterControllerBase* a_CharacterControllerBase) {
    if (!a_CharacterControllerBase) {
        qm::Log::error("Character controller not found for " + m_ModuleName + "!");
        return;
    }
    m_CharacterControllerBase = a_CharacterControllerBase;
    // The collider is taken once, here; a collider given to the controller later does not reach a
    // module that is already initialised.
    m_ControlledColliderBase = a_CharacterControllerBase->GetCollider();
    // The reset is virtual and comes last, so an override can already use the controller and the
    // collider.
    ResetState();
}

void AbilityModule::StartModule() {
    // The flag is set before the hook, so StartModuleImpl already sees the module as active.
    m_IsActive = true;
    StartModuleImpl();
}

void AbilityModule::EndModule() {
    // Cleared before the hook, so EndModuleImpl sees an inactive module.
    m_IsActive = false;
    EndModuleImpl();
}

// An unlock resets the module even when it is running (an unlock zone passed mid-move);
// it stays the running module all the same, so it is not also given the inactive update
// of a module at rest.
void AbilityModule::SetLocked(bool a_Locked) {
    m_IsLocked = a_Locked;
    // Locking changes the flag and nothing else; a running module goes on until the manager's next
    // selection ends it.
    if (a_Locked) return;
    // ResetState clears m_IsActive, so the value is saved here and put back after the reset.
    const bool running = m_IsActive;
    ResetState();
    m_IsActive = running;
}

bool AbilityModule::DoesInputExist(const std::string& a_Name) const {
    const CharacterControllerBase* controller = m_CharacterControllerBase.get();
    // A missing controller or input gives false without a log line, unlike the getters below, so
    // this suits a check for an optional input.
    const PlayerInput* input = controller ? controller->GetPlayerInput() : nullptr;
    return input && input->DoesInputExist(a_Name);
}

bool AbilityModule::HasPlayerInput() const {
    const CharacterControllerBase* controller = m_CharacterControllerBase.get();
    if (!controller) {
        qm::Log::error("Character controller not found for " + m_ModuleName + "!");
        return false;
    }
    if (!controller->GetPlayerInput()) {
        qm::Log::error("Player input not found for " + m_ModuleName + "!");
        return false;
    }
    return true;
}

DirectionInput* AbilityModule::GetDirInput(const std::string& a_Name) {
    // The check also proves both pointers used in the next line, so it must stay ahead of them.
    if (!HasPlayerInput()) return nullptr;
    return m_CharacterControllerBase->GetPlayerInput()->GetDirectionInput(a_Name);
}

ButtonInput* AbilityModule::GetButtonInput(const std::string& a_Name) {
    if (!HasPlayerInput()) return nullptr;
    return m_CharacterControllerBase->GetPlayerInput()->GetButton(a_Name);
}
