/*
 * Builds a character's live modules from slot templates and keeps at most one of them selected. A
 * selection first lets go of a module that no longer applies, then compares the candidates by
 * priority and hands over if the running module allows it. The controller selects once before the
 * movement and once after it, and m_CurrentlyUsedModule carries the choice between those calls.
 * References are checked on each use, because a module's object can be destroyed in the meantime.
 */
#include "game/control/ability_module_manager.h"

#include <climits>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_collider.h"
#include "game/control/ability_module.h"
#include "game/control/character_controller_base.h"

void AbilityModuleManager::visitFields(qm::FieldVisitor& v) {
    v.field("m_AbilitySlots", m_AbilitySlots, "The character's modules; earlier slots win ties");
}

void AbilityModuleManager::InitAllModules(CharacterControllerBase* a_CharacterController) {
    m_ModuleParent = &world().createObject("Modules", &transform());
    m_CharacterController = a_CharacterController;
    m_AbilityModules.clear();
    for (const AbilitySlot& slot : m_AbilitySlots) {
        const AbilityModule* moduleTemplate = slot.m_AbilityModuleTemplate.get();
        // Empty slots add nothing, so an index in m_AbilityModules can differ from the slot's
        // index: with slots A, empty, B, module B sits at index 1.
        if (!moduleTemplate) continue;
        if (AbilityModule* module = CreateModule(*moduleTemplate, a_CharacterController))
            m_AbilityModules.emplace_back(module);
    }
}

// Templates are kept inactive so that they never run; the copy is a live part of the
// character. The copy's module is the one at the template module's place among the modules
// of its object.
AbilityModule* AbilityModuleManager::CreateModule(const AbilityModule& a_Template,
                                                  CharacterControllerBase* a_CharacterController) {
    const qm::GameObject& original = a_Template.gameObject();
    qm::GameObject& copy = world().instantiate(original);
    // Both lists come from the same kind of object, so equal indexes mean matching modules: if the
    // template is the second of two, originals[1] matches and copies[1] is taken.
    const std::vector<AbilityModule*> originals = original.getComponents<AbilityModule>();
    const std::vector<AbilityModule*> copies = copy.getComponents<AbilityModule>();
    AbilityModule* module = nullptr;
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &a_Template) module = copies[i];
    // Without a counterpart the copy has no use and is destroyed, so that it does not stay behind
    // in the world.
    if (!module) {
        world().destroy(copy);
        return nullptr;
    }
    // Initialised before activation, so the module has its controller and a reset state when its
    // object goes live.
    module->InitModule(a_CharacterController);
    copy.transform().setParent(&m_ModuleParent->transform());
    copy.setActive(true);
    return module;
}

AbilityModule* AbilityModuleManager::GetBestApplicableModule() const {
    AbilityModule* best = nullptr;
    // With the strict comparison below, the first of two equal priorities stays: for 5, 5, 3 in
    // slot order the first module wins if it applies. A module whose priority is INT_MIN itself
    // can never be chosen.
    int bestPriority = INT_MIN;
    for (const qm::Ref<AbilityModule>& ref : m_AbilityModules) {
        AbilityModule* module = ref.get();
        if (!module) continue;
        // Priority first, so a module that cannot win is never asked whether it applies.
        if (module->GetPriority() > bestPriority && !module->IsLocked() && module->IsApplicable()) {
            best = module;
            bestPriority = module->GetPriority();
        }
    }
    return best;
}

void AbilityModuleManager::UpdateBestApplicableModule() {
    if (AbilityModule* current = m_CurrentlyUsedModule.get()) {
        // A module that refuses to end stays selected even when it is locked or no longer applies;
        // this is asked again at the next selection.
        if ((!current->IsApplicable() || current->IsLocked()) && current->CanEnd()) {
            current->EndModule();
            m_CurrentlyUsedModule = nullptr;
        }
    }
    // The running module competes here like the others, so it keeps its place by being the best
    // and not by running already.
    AbilityModule* best = GetBestApplicableModule();
    AbilityModule* current = m_CurrentlyUsedModule.get();
    // With a running module of priority 3 and an applicable one of priority 5, the change happens
    // if the running one can end; otherwise it waits. When nothing applies, best is null and a
    // module that cannot end is kept in the same way.
    if (!current || best == current || current->CanEnd()) SetNewModule(best);
}

void AbilityModuleManager::SetNewModule(AbilityModule* a_Module) {
    AbilityModule* current = m_CurrentlyUsedModule.get();
    // Choosing the same module again must not restart it, since selection runs twice per step.
    if (a_Module == current) return;
    // The old module ends before the new one starts, so that its cleanup cannot undo what the new
    // one sets up. The reference changes last: during both hooks GetCurrentModule still gives the
    // old module.
    if (current) current->EndModule();
    if (a_Module) a_Module->StartModule();
    m_CurrentlyUsedModule = a_Module;
}

void AbilityModuleManager::UpdateInactiveModules() {
    // The module's own active flag decides, not m_CurrentlyUsedModule, so selection must come
    // before this call for the flags to be current.
    for (const qm::Ref<AbilityModule>& ref : m_AbilityModules)
        if (AbilityModule* module = ref.get(); module && !module->GetIsActive()) module->InactiveUpdateModule();
}

void AbilityModuleManager::FixedUpdateCurrentModule() {
    AbilityModule* current = m_CurrentlyUsedModule.get();
    if (!current) return;
    current->FixedUpdateModule();
    // Placed after the movement, so the contact points belong to the pose the module has just
    // reached.
    current->PlaceMovingColPoint();
}

// A module this step's movement made applicable takes over before the next step; its
// contact points replace those of the module it replaced at once.
void AbilityModuleManager::PostFixedUpdateModuleSelection() {
    const AbilityModule* before = m_CurrentlyUsedModule.get();
    UpdateBestApplicableModule();
    AbilityModule* after = m_CurrentlyUsedModule.get();
    // Without a change the points from FixedUpdateCurrentModule stand, and without a new module
    // there is nothing to place.
    if (after == before || !after) return;
    const CharacterControllerBase* controller = m_CharacterController.get();
    // Cleared before placing, or the character would carry points from both movements. This also
    // applies when no module ran before.
    if (ControlledCollider* collider = controller ? controller->GetCollider() : nullptr) collider->ClearColPoints();
    after->PlaceMovingColPoint();
}

AbilityModule* AbilityModuleManager::GetModuleWithName(const std::string& a_Name) const {
    for (const qm::Ref<AbilityModule>& ref : m_AbilityModules)
        if (AbilityModule* module = ref.get(); module && module->GetName() == a_Name) return module;
    return nullptr;
}

void AbilityModuleManager::ForceExitModules() {
    AbilityModule* current = m_CurrentlyUsedModule.get();
    if (!current) return;
    // CanEnd is not asked, so the end hook of a module must cope with being called at any moment
    // of its movement.
    current->EndModule();
    m_CurrentlyUsedModule = nullptr;
}

void AbilityModuleManager::ApplyAbilityUnlockList(const AbilityUnlockList& a_List) {
    // Entries take effect one after another, so when a name appears twice the later entry decides
    // the final lock state.
    for (const AbilityUnlockList::AbilityUnlockItem& item : a_List.m_List) {
        AbilityModule* module = GetModuleWithName(item.m_AbilityName);
        if (!module) {
            qm::Log::info("Trying to unlock module with name " + item.m_AbilityName +
                          " but this ability cannot be found on the character");
            // An unknown name is logged and passed over; the remaining entries still apply.
            continue;
        }
        module->SetLocked(item.m_Lock);
    }
}
