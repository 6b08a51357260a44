#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/control/ability_slot.h"
#include "game/control/ability_unlock_list.h"

class AbilityModule;
class CharacterControllerBase;

// The ability modules of one character. At the controller's creation it copies every slot's
// template under a "Modules" object of its own (the copies die with the character; the
// templates stay untouched). Each physics step it ends the running module when it stops
// applying, picks the applicable module with the highest priority, lets the others run
// their inactive update, and selects again after the movement.
class AbilityModuleManager final : public qm::Component {
    QM_COMPONENT(AbilityModuleManager)

public:
    // In this order: ties and name lookups go to the earlier slot.
    std::vector<AbilitySlot> m_AbilitySlots;

    // --- the controller's step, in the order it calls them ---
    void InitAllModules(CharacterControllerBase* a_CharacterController);
    void UpdateBestApplicableModule();
    void UpdateInactiveModules();
    void FixedUpdateCurrentModule();
    void PostFixedUpdateModuleSelection();

    bool IsAbilityModuleRunning() const { return static_cast<bool>(m_CurrentlyUsedModule); }
    AbilityModule* GetCurrentModule() const { return m_CurrentlyUsedModule.get(); }
    // The first module in slot order with that name; none before initialisation.
    AbilityModule* GetModuleWithName(const std::string& a_Name) const;
    const std::vector<qm::Ref<AbilityModule>>& GetModules() const { return m_AbilityModules; }
    qm::GameObject* GetModuleParent() const { return m_ModuleParent.get(); }

    // Ends the running module at once, whatever it says (spawn and reset).
    void ForceExitModules();
    // Locks and unlocks modules by name; a running module that gets locked ends at the
    // next selection that lets it end.
    void ApplyAbilityUnlockList(const AbilityUnlockList& a_List);

    void visitFields(qm::FieldVisitor& v) override;

private:
    AbilityModule* GetBestApplicableModule() const;
    void SetNewModule(AbilityModule* a_Module);
    AbilityModule* CreateModule(const AbilityModule& a_Template, CharacterControllerBase* a_CharacterController);

    qm::Ref<qm::GameObject> m_ModuleParent;
    std::vector<qm::Ref<AbilityModule>> m_AbilityModules;
    qm::Ref<AbilityModule> m_CurrentlyUsedModule;
    qm::Ref<CharacterControllerBase> m_CharacterController;
};
