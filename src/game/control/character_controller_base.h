#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "game/input/player_input_receiver.h"

class AbilityModuleManager;
class ControlledCollider;
class DirectionInput;
class PlayerInput;

// Root of the character controllers. Owns the per-physics-step sequence that turns input
// into movement (context refresh, the controller's own timers, the ability modules or the
// default movement) and is the façade through which the rest of the game moves, freezes,
// respawns and inspects the character.
class CharacterControllerBase : public PlayerInputReceiver {
public:
    // Data-file name for handle fields of this abstract type.
    static constexpr const char* kTypeName = "CharacterControllerBase";

    ControlledCollider* GetCollider() const;
    // Set-up in code (tests, tools): the body and the ability manager, before the
    // controller is created.
    void SetControlledCollider(ControlledCollider* a_Collider);
    void SetAbilityModuleManager(AbilityModuleManager* a_AbilityManager);
    // May be none: the controller then only uses its default movement.
    AbilityModuleManager* GetAbilityModuleManager() const;

    // Place and turn the body; the contact context is refreshed at once.
    void SetPosition(qm::Vec3 a_Position);
    void SetRotation(qm::Quat a_Rotation);
    void LockMovement(bool a_Lock) { m_MovementIsLocked = a_Lock; }
    bool IsMovementLocked() const { return m_MovementIsLocked; }
    // Ends the running module, stops the body, places it, drops its moving contact points
    // and turns the sprite to face right.
    void SpawnAndResetAtPosition(qm::Vec3 a_Position);

    void SetPlayerInput(PlayerInput* a_PlayerInput) override;
    PlayerInput* GetPlayerInput() const;
    DirectionInput* GetMovementInput() const;

    // The movement input's clamped vector, (0, 0) without one.
    qm::Vec2 GetInputMovement() const;
    void clearInputMovement() override;
    // Holds until the direction input's next per-frame sample rewrites it.
    void setInputMovement(qm::Vec2 b);

    // The animation state: the running module's, or the controller's default one.
    std::string GetCurrentSpriteState();
    virtual std::string GetCurrentSpriteStateForDefault() { return ""; }
    // Name of the running ability module, "" when none runs.
    std::string GetRunningModuleName() const;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;

protected:
    // The concrete controller's timers and input caching, after the context refresh.
    virtual void UpdateController() {}
    // Movement when no ability module runs.
    virtual void DefaultUpdateMovement() {}
    // What a concrete controller remembers from before a spawn and must forget with it.
    virtual void ForgetBeforeSpawn() {}

private:
    // One step with the ability manager choosing and running the module.
    void RunAbilityStep();
    void InitAbilities();
    void ExitAbilities();
    bool HasRunningModule() const;
    std::string RunningModuleSpriteState() const;
    void FaceDefaultDirection();

    qm::Ref<DirectionInput> m_MovementInput;
    qm::Ref<PlayerInput> m_PlayerInput;
    bool m_MovementIsLocked = false;
    qm::Ref<ControlledCollider> m_ControlledCollider;
    qm::Ref<AbilityModuleManager> m_AbilityManager;
};
