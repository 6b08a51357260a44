/*
 * Binds an ability module to the grounded controller and its capsule body, and turns named inputs
 * and controller constants into the queries and the walking step that derived modules build on.
 * InitModule has to run first, because the movement helpers work through the two references it
 * stores. The input helpers give a neutral answer when an input is missing, whereas WalkStep
 * dereferences both references and relies on its caller having checked HasCharacter.
 */
#include "game/control/grounded_controller_ability_module.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/button_input.h"
#include "game/world/one_way_platform.h"

using qm::Vec2;

// A controller or collider of another type turns into null in the dynamic_cast, after which
// HasCharacter is false. A null controller returns right after the base call and leaves references
// stored earlier as they were.
void GroundedControllerAbilityModule::InitModule(CharacterControllerBase* a_CharacterController) {
    AbilityModule::InitModule(a_CharacterController);
    if (!a_CharacterController) return;
    m_CharacterController = dynamic_cast<GroundedCharacterController*>(a_CharacterController);
    m_ControlledCollider = dynamic_cast<ControlledCapsuleCollider*>(a_CharacterController->GetCollider());
}

GroundedCharacterController* GroundedControllerAbilityModule::GetCharacterController() const {
    return m_CharacterController.get();
}

ControlledCapsuleCollider* GroundedControllerAbilityModule::GetControlledCollider() const {
    return m_ControlledCollider.get();
}

bool GroundedControllerAbilityModule::HasCharacter() const { return m_CharacterController && m_ControlledCollider; }

float GroundedControllerAbilityModule::Now() const { return time().time(); }

float GroundedControllerAbilityModule::StepLength() const { return time().fixedDeltaTime(); }

bool GroundedControllerAbilityModule::IsButtonHeld(const std::string& a_Name) {
    if (!DoesInputExist(a_Name)) return false;
    const ButtonInput* button = GetButtonInput(a_Name);
    return button && button->m_IsPressed;
}

bool GroundedControllerAbilityModule::WasButtonJustPressed(const std::string& a_Name) {
    if (!DoesInputExist(a_Name)) return false;
    const ButtonInput* button = GetButtonInput(a_Name);
    return button && button->m_WasJustPressed;
}

DirectionInput::Direction GroundedControllerAbilityModule::GetMoveDirection() {
    const DirectionInput* move = GetDirInput("Move");
    return move ? move->m_Direction : DirectionInput::Direction::Neutral;
}

Vec2 GroundedControllerAbilityModule::GetMoveVector() {
    const DirectionInput* move = GetDirInput("Move");
    return move ? move->m_ClampedInput : Vec2::zero();
}

bool GroundedControllerAbilityModule::IsMoveInDirection(Vec2 a_Direction) {
    const DirectionInput* move = GetDirInput("Move");
    return move && move->IsInThisDirection(a_Direction);
}

bool GroundedControllerAbilityModule::WantsDown() {
    return IsButtonHeld("Crouch") || IsMoving(DirectionInput::Direction::Down);
}

// The force points against the motion and grows with the square of the speed. Velocity (6, 8) with
// a drag constant of 0.1 has squared length 100, so the result is (0.6, 0.8) * -5 = (-3, -4).
// Callers still have to multiply by the step length.
Vec2 GroundedControllerAbilityModule::GetDrag(Vec2 a_Velocity) const {
    const float drag = m_CharacterController ? m_CharacterController->GetDragConstant() : 0.0f;
    return a_Velocity.normalized() * (-0.5f * a_Velocity.sqrLength() * drag);
}

void GroundedControllerAbilityModule::WalkStep(float a_Acceleration, float a_Limit, float a_Braking,
                                               float a_Friction) {
    GroundedCharacterController& controller = *m_CharacterController;
    ControlledCapsuleCollider& collider = *m_ControlledCollider;
    const Vec2 v = collider.GetVelocity();
    const Vec2 input = controller.ClampInputVelocity(controller.GetDirectedInputMovement() * a_Acceleration, v, a_Limit);
    Vec2 next = v + (input + controller.GetGravity() + GetDrag(v)) * StepLength();
    // Braking and friction are added without StepLength, so both calls must return the velocity
    // change of a whole step. Each works on the velocity left by the line before it, so swapping
    // them can change the result.
    next += controller.GetStoppingForce(next, a_Braking);
    next += controller.GetFriction(next, next, a_Friction);
    collider.UpdateWithVelocity(next);
    // Alignment comes after the move, so it starts from the place the character has just reached.
    controller.TryAligningWithGround();
}

OneWayPlatform* GroundedControllerAbilityModule::GetOneWayPlatformOnGround() const {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    // Ground information is read only while grounded; even then the ground transform may be null,
    // which also gives no platform.
    if (!collider || !collider->IsGrounded()) return nullptr;
    const qm::Transform* ground = collider->GetGroundedInfo().GetGroundTransform();
    return ground ? ground->gameObject().getComponentInChildren<OneWayPlatform>() : nullptr;
}

qm::Collider* GroundedControllerAbilityModule::GetCharacterPhysicsCollider() const {
    const ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    return collider ? collider->getComponent<qm::Collider>() : nullptr;
}
