#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "game/control/character_controller_base.h"
#include "game/control/on_jump_event.h"

class ButtonInput;
class Controll;

// The player character's controller: walks on the ground, falls, brakes and jumps with a
// jump buffer, a grace time after leaving the ground and a cut jump on early release. Its
// movement helpers are the building blocks the ability modules compose their movement of.
// Created in code every tunable starts at 0 (false); Reset() gives the designer defaults,
// which data files start from.
class GroundedCharacterController final : public CharacterControllerBase {
    QM_COMPONENT(GroundedCharacterController)

public:
    // --- designer-tunable fields ---
    float m_WalkForce = 0.0f;
    float m_WalkForceApplyLimit = 0.0f;
    float m_StoppingForce = 0.0f;
    bool m_ApplyStoppingForceWhenActivelyBraking = false;
    float m_AirControl = 0.0f;
    float m_AirForceApplyLimit = 0.0f;
    float m_DragConstant = 0.0f;
    float m_Gravity = 0.0f;
    bool m_ApplyGravityOnGround = false;
    bool m_ApplyGravityIntoGroundNormal = false;
    float m_FrictionConstant = 0.0f;
    bool m_AlignRotationToGroundedNormal = false;
    float m_JumpVelocity = 0.0f;
    float m_JumpCutVelocity = 0.0f;
    float m_MinAllowedJumpCutVelocity = 0.0f;
    float m_GroundedToleranceTime = 0.0f;
    float m_JumpCacheTime = 0.0f;
    float m_JumpAlignedToGroundFactor = 0.0f;
    float m_HorizontalJumpBoostFactor = 0.0f;
    bool m_ResetVerticalSpeedOnJumpIfMovingDown = false;
    float m_LastJumpPressedTime = 0.0f;

    // --- public runtime fields ---
    // Written by the swim ability, read by the swim particles.
    bool inWater = false;
    OnJumpEvent OnJump;
    bool lastIsGround = true;
    float lastVeclocity = 0.0f;
    // A landing whose previous-step vertical velocity is below this kills the character.
    float deathHeight = 0.0f;

    // The designer defaults.
    void Reset();

    // --- movement helpers ---
    qm::Vec2 GetDirectedInputMovement();
    float GetInputForce();
    float GetInputForceApplyLimit();
    // The input dropped whole while the speed along it exceeds the limit.
    qm::Vec2 ClampInputVelocity(qm::Vec2 a_InputMovement, qm::Vec2 a_Velocity, float a_Limit) const;
    qm::Vec2 GetGravity();
    // Velocity changes (already times the step) that never reverse the motion.
    qm::Vec2 GetStoppingForce(qm::Vec2 a_Velocity, float a_StoppingForce);
    qm::Vec2 GetFriction(qm::Vec2 a_Velocity, qm::Vec2 a_CurrentForce, float a_FrictionConstant);
    void TryAligningWithGround();
    void UpdateJumpCut();
    bool TryDefaultJump();
    void Jump(qm::Vec2 a_Velocity, bool a_OverridePreviousVelocity, bool a_AllowLowJumps, bool a_ConsumeJumpInput);
    void LaunchCharacter(qm::Vec2 a_LaunchVelocity, bool a_OverridePreviousVelocity);
    void StopJumpCut() { m_JumpCutPossible = false; }
    bool DidJustJump() const;
    bool WasJustGrounded() const;

    // --- accessors ---
    ButtonInput* GetJumpInput() const;
    bool GetJumpIsCached() const { return m_JumpInputIsCached; }
    bool GetJumpCutPossible() const { return m_JumpCutPossible; }
    float GetGroundedToleranceTime() const { return m_GroundedToleranceTime; }
    float GetLastGroundedTime() const { return m_LastGroundedTime; }
    float GetLastTouchingSurfaceTime() const { return m_LastTouchingSurfaceTime; }
    float GetLastJumpTime() const { return m_LastJumpTime; }
    qm::Vec2 GetLastGroundedNormal() const { return m_LastGroundedNormal; }
    float GetWalkForce() const { return m_WalkForce; }
    float GetStoppingForceConstant() const { return m_StoppingForce; }
    float GetDragConstant() const { return m_DragConstant; }
    float GetFrictionConstant() const { return m_FrictionConstant; }
    bool GetAlignsToGround() const { return m_AlignRotationToGroundedNormal; }
    float GetJumpVelocity() const { return m_JumpVelocity; }

    // --- game operations ---
    void clearJump();
    void changeVelocity(float a, float b, float c);
    // Switches the character's body, input and extra scripts on or off.
    void offCharacter(bool a);

    void SetPlayerInput(PlayerInput* a_PlayerInput) override;
    std::string GetCurrentSpriteStateForDefault() override;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void UpdateController() override;
    void DefaultUpdateMovement() override;
    // A spawn starts like creation: the first grounded step after it is no landing, so a
    // character killed mid-fall does not die again on reaching its start point.
    void ForgetBeforeSpawn() override;

private:
    float Now() const;
    float StepLength() const;
    // Braking along the ground, at most a_Force x dt, never past a standstill.
    qm::Vec2 BrakeAlongGround(qm::Vec2 a_Velocity, float a_Force);
    void CacheJumpPress(float a_Now);
    void RespawnAfterFatalFall();
    static Controll* OnScreenControls();

    bool m_JumpInputIsCached = false;
    bool m_JumpCutPossible = false;
    float m_LastJumpTime = 0.0f;
    float m_LastGroundedTime = 0.0f;
    float m_LastTouchingSurfaceTime = 0.0f;
    qm::Vec2 m_LastGroundedNormal;
    qm::Ref<ButtonInput> m_JumpInput;
};
