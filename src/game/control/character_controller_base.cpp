/*
 * Runs a character's physics step: it refreshes the contacts, lets the derived controller update,
 * and then moves by the running ability or by the default movement. The ability manager is
 * optional, while without a collider the step does nothing. Teleports and spawns go through the
 * collider and refresh its contacts at once, so that later reads do not see the old place.
 * Movement input is held as a reference into the player input and is read as zero while there is
 * none.
 */
#include "game/control/character_controller_base.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_collider.h"
#include "game/collision/execution_order.h"
#include "game/control/ability_module.h"
#include "game/control/ability_module_manager.h"
#include "game/control/default_facing.h"
#include "game/input/direction_input.h"
#include "game/input/player_input.h"

ControlledCollider* CharacterControllerBase::GetCollider() const { return m_ControlledCollider.get(); }

// Assign the collider before awake: the modules created there copy this reference and do not
// follow a later change.
void CharacterControllerBase::SetControlledCollider(ControlledCollider* a_Collider) { m_ControlledCollider = a_Collider; }

PlayerInput* CharacterControllerBase::GetPlayerInput() const { return m_PlayerInput.get(); }

DirectionInput* CharacterControllerBase::GetMovementInput() const { return m_MovementInput.get(); }

// At -100 the character moves before level geometry at 0, and the solver at 100 can then use the
// contact points registered in this step.
int CharacterControllerBase::executionOrder() const { return CollisionExecutionOrder::kCharacterController; }

void CharacterControllerBase::visitFields(qm::FieldVisitor& v) {
    v.field("m_ControlledCollider", m_ControlledCollider, "The character's collision body");
    v.field("m_AbilityManager", m_AbilityManager, "Optional: the ability modules of the character");
}

void CharacterControllerBase::awake() {
    if (!m_ControlledCollider) {
        qm::Log::error("Controlled collider not set up");
        // Modules are not created without a collider, since InitModule takes it from this
        // controller.
        return;
    }
    InitAbilities();
}

void CharacterControllerBase::physicsStep() {
    ControlledCollider* collider = m_ControlledCollider.get();
    // A movement lock skips the whole step, so module cooldowns and other inactive updates stand
    // still as well.
    if (!collider || m_MovementIsLocked) return;
    // The contacts must be fresh before UpdateController and the module selection, which may base
    // their decisions on them.
    collider->UpdateContextInfo();
    UpdateController();
    if (!m_AbilityManager) {
        DefaultUpdateMovement();
        return;
    }
    RunAbilityStep();
}

void CharacterControllerBase::SetPosition(qm::Vec3 a_Position) {
    ControlledCollider* collider = m_ControlledCollider.get();
    if (!collider) return;
    collider->SetPosition(a_Position);
    // Refreshed at once, because a caller may ask about ground or walls before the next physics
    // step.
    collider->UpdateContextInfo();
}

void CharacterControllerBase::SetRotation(qm::Quat a_Rotation) {
    ControlledCollider* collider = m_ControlledCollider.get();
    if (!collider) return;
    collider->SetRotation(a_Rotation);
    collider->UpdateContextInfo();
}

void CharacterControllerBase::SpawnAndResetAtPosition(qm::Vec3 a_Position) {
    // Abilities end first, while the body still has its old pose and velocity, and they end even
    // when there is no collider.
    ExitAbilities();
    ControlledCollider* collider = m_ControlledCollider.get();
    if (!collider) return;
    // This zeroes the current velocity; GetPreviousVelocity still gives the value from before the
    // spawn.
    collider->SetVelocity(qm::Vec2::zero());
    collider->SetPosition(a_Position);
    collider->UpdateContextInfo();
    // Points registered at the old place would otherwise let a moving platform there carry the
    // character after the spawn.
    collider->ClearColPoints();
    ForgetBeforeSpawn();
    FaceDefaultDirection();
}

void CharacterControllerBase::SetPlayerInput(PlayerInput* a_PlayerInput) {
    m_PlayerInput = a_PlayerInput;
    // A null player input takes the same path as one without a "Move" entry: an error line and no
    // new movement input.
    DirectionInput* move = a_PlayerInput ? a_PlayerInput->GetDirectionInput("Move") : nullptr;
    if (!move) {
        qm::Log::error("Move input not set up in character input");
        return;
    }
    m_MovementInput = move;
}

qm::Vec2 CharacterControllerBase::GetInputMovement() const {
    const DirectionInput* move = m_MovementInput.get();
    return move ? move->m_ClampedInput : qm::Vec2::zero();
}

void CharacterControllerBase::clearInputMovement() { setInputMovement(qm::Vec2::zero()); }

void CharacterControllerBase::setInputMovement(qm::Vec2 b) {
    // The value is written into the shared DirectionInput itself, so others that read its clamped
    // input see the change too. Without a movement input the call has no effect.
    if (DirectionInput* move = m_MovementInput.get()) move->m_ClampedInput = b;
}

std::string CharacterControllerBase::GetCurrentSpriteState() {
    // A running module decides the animation state; the default state is used when none runs.
    if (HasRunningModule()) return RunningModuleSpriteState();
    return GetCurrentSpriteStateForDefault();
}


AbilityModuleManager* CharacterControllerBase::GetAbilityModuleManager() const { return m_AbilityManager.get(); }

void CharacterControllerBase::SetAbilityModuleManager(AbilityModuleManager* a_AbilityManager) {
    m_AbilityManager = a_AbilityManager;
}

void CharacterControllerBase::InitAbilities() {
    // Passing this controller gives each module its way to the collider and the player input.
    if (AbilityModuleManager* manager = m_AbilityManager.get()) manager->InitAllModules(this);
}

// Selection runs again after the movement, so that a module this step's movement made
// applicable takes over before the next step.
void CharacterControllerBase::RunAbilityStep() {
    // Dereferenced without a check; physicsStep has already made sure that a manager exists.
    AbilityModuleManager& manager = *m_AbilityManager;
    manager.UpdateBestApplicableModule();
    // Runs after the selection, so a module that has just started is left out and one that has
    // just ended gets its inactive update in this same step.
    manager.UpdateInactiveModules();
    // One movement per step: the module replaces the default movement and is not added to it.
    if (manager.IsAbilityModuleRunning()) manager.FixedUpdateCurrentModule();
    else DefaultUpdateMovement();
    manager.PostFixedUpdateModuleSelection();
}

void CharacterControllerBase::ExitAbilities() {
    if (AbilityModuleManager* manager = m_AbilityManager.get()) manager->ForceExitModules();
}

bool CharacterControllerBase::HasRunningModule() const {
    const AbilityModuleManager* manager = m_AbilityManager.get();
    return manager && manager->IsAbilityModuleRunning();
}

std::string CharacterControllerBase::RunningModuleSpriteState() const {
    // Needs a running module, so call HasRunningModule first, as GetCurrentSpriteState does.
    return m_AbilityManager->GetCurrentModule()->GetSpriteState();
}

std::string CharacterControllerBase::GetRunningModuleName() const {
    // An empty name means that the default movement is in charge.
    if (!HasRunningModule()) return "";
    return m_AbilityManager->GetCurrentModule()->GetName();
}


void CharacterControllerBase::FaceDefaultDirection() {
    // Used without a null check; SpawnAndResetAtPosition returns before this call when there is no
    // collider.
    ControlledCollider* collider = m_ControlledCollider.get();
    // The search goes through the collider's children in order and stops at the first one that
    // yields a DefaultFacing; later children are not touched, and with no match the facing stays
    // as it is.
    for (qm::Transform* child : collider->transform().children())
        if (DefaultFacing* animator = child->gameObject().getComponentInChildren<DefaultFacing>(true)) {
            animator->SetDefaultDirection();
            return;
        }
}
