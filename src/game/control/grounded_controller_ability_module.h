#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "game/control/ability_module.h"
#include "game/input/direction_input.h"

namespace qm {
class Collider;
}

class ControlledCapsuleCollider;
class GroundedCharacterController;
class OneWayPlatform;

// Base of every ability module of the game: a module of the grounded controller and its
// capsule body, with the small input and movement helpers the modules share. Without a
// grounded controller or a capsule body a module never applies.
class GroundedControllerAbilityModule : public AbilityModule {
public:
    static constexpr const char* kTypeName = "GroundedControllerAbilityModule";

    void InitModule(CharacterControllerBase* a_CharacterController) override;

    GroundedCharacterController* GetCharacterController() const;
    ControlledCapsuleCollider* GetControlledCollider() const;

    // --- input (also read by the helpers a module keeps) ---
    // The named button exists and is held; no error line when it does not exist.
    bool IsButtonHeld(const std::string& a_Name);
    // The named button exists and went down this step.
    bool WasButtonJustPressed(const std::string& a_Name);
    // "Move"'s discrete direction; Neutral without it.
    DirectionInput::Direction GetMoveDirection();
    bool IsMoving(DirectionInput::Direction a_Direction) { return GetMoveDirection() == a_Direction; }
    // "Move"'s clamped vector; (0, 0) without it.
    qm::Vec2 GetMoveVector();
    // "Move" points along a_Direction; false without it.
    bool IsMoveInDirection(qm::Vec2 a_Direction);
    // A "Crouch" button exists and is held, or "Move" points down.
    bool WantsDown();

    // --- surroundings ---
    // The first one-way platform on the ground object or below it; none when not grounded.
    OneWayPlatform* GetOneWayPlatformOnGround() const;
    // The character's own physics volume, the one platforms let through.
    qm::Collider* GetCharacterPhysicsCollider() const;

protected:
    // Both the controller and the body are there.
    bool HasCharacter() const;
    float Now() const;
    float StepLength() const;
    // Between the game plane and space: drop z, or add z = 0.
    static qm::Vec2 To2D(qm::Vec3 a_Vector) { return {a_Vector.x, a_Vector.y}; }
    static qm::Vec3 To3D(qm::Vec2 a_Vector) { return {a_Vector.x, a_Vector.y, 0.0f}; }

    // --- movement ---
    // Quadratic drag of the controller for a velocity: a velocity change per second.
    qm::Vec2 GetDrag(qm::Vec2 a_Velocity) const;
    // The controller's default movement with other constants: input acceleration up to a
    // limit, gravity, drag, braking and friction, then the move and the ground alignment.
    void WalkStep(float a_Acceleration, float a_Limit, float a_Braking, float a_Friction);

private:
    qm::Ref<GroundedCharacterController> m_CharacterController;
    qm::Ref<ControlledCapsuleCollider> m_ControlledCollider;
};
