/*
 * Lets the character slide along a wall under its own gravity and friction, and lets input push it
 * off. IsApplicable refreshes the wall frame first, because the tilt test, the direction of travel
 * and the floor probe all use it. Each step then tilts the capsule, picks either escaping or
 * sticking to the wall, and applies friction last, to the velocity that already contains the other
 * forces.
 */
#include "game/control/wall_sliding_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "engine/physics/physics_world.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void WallSlidingModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_SlideFriction", m_SlideFriction, "Friction deceleration along the wall");
    v.field("m_SlideGravity", m_SlideGravity, "Gravity along the wall");
    v.field("m_ApplyFrictionIfGoingUpwards", m_ApplyFrictionIfGoingUpwards, "Friction also while moving up the wall");
    v.field("m_EscapeCornerRaycastDistance", m_EscapeCornerRaycastDistance, "Extra probe length below the capsule for the corner test");
    v.field("m_EscapeVelocity", m_EscapeVelocity, "Acceleration away from the wall from input pointing away");
    v.field("m_HonorJumpCut", m_HonorJumpCut, "The jump cut keeps working while sliding");
    v.field("m_UseSameGravityForAllSlopes", m_UseSameGravityForAllSlopes, "Do not scale gravity by the wall's steepness");
}

void WallSlidingModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_Wall.Reset();
}

// The ray starts at a centre inside the capsule, so the radius is used up before it leaves the
// body: radius 0.5 and an extra distance of 0.3 look 0.3 past the end. Needs the up direction of
// an updated m_Wall.
bool WallSlidingModule::IsNearFloor(ControlledCapsuleCollider& a_Collider) const {
    qm::RaycastHit hit;
    return a_Collider.QueryPhysics().raycast(a_Collider.GetDownCenter(false), -m_Wall.m_UpDirection, hit,
                                             a_Collider.GetRadius() + m_EscapeCornerRaycastDistance,
                                             a_Collider.GetLayerMask());
}

bool WallSlidingModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || !collider.GetSideCastInfo().m_HasHitSide) return false;
    // Full contact is needed to start, partial contact is enough to continue, so a slide does not
    // end on a slightly uneven touch.
    const bool touching = GetIsActive() ? collider.IsPartiallyTouchingWall() : collider.IsCompletelyTouchingWall();
    if (!touching) return false;
    m_Wall.UpdateWallFrame(collider);
    if (!m_Wall.CanTilt(collider)) return false;
    // Moving up or standing still along the wall needs no floor probe; only on the way down does a
    // nearby floor refuse or end the slide, which frees the character from the corner.
    if (Vec2::dot(collider.GetVelocity(), To2D(m_Wall.m_UpDirection)) >= 0.0f) return true;
    return !IsNearFloor(collider);
}

void WallSlidingModule::StartModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.Start(*collider);
}

void WallSlidingModule::EndModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.End(*collider);
}

bool WallSlidingModule::CanEnd() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    return !collider || m_Wall.CanEnd(*collider);
}

void WallSlidingModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    m_Wall.UpdateWallFrame(collider);
    m_Wall.Tilt(collider);
    // Comes before the velocity is read, so that a cut made here counts in this step.
    if (m_HonorJumpCut) controller.UpdateJumpCut();
    const Vec2 v = collider.GetVelocity();
    const Vec2 normal = To2D(m_Wall.m_WallNormal);
    // Escaping works only off walls that are vertical or overhang.
    Vec2 escape = m_Wall.m_WallNormal.y >= 0.1f ? Vec2::zero() : controller.GetDirectedInputMovement() * m_EscapeVelocity;
    // Only input with a part pointing away from the wall escapes. With normal (1, 0), input (1, 0)
    // is kept, while (-1, 0) or no input is dropped and the capsule is pressed to the wall.
    // Snapping while escaping would pull it straight back.
    if (Vec2::dot(escape, normal) <= 0.0f) {
        escape = Vec2::zero();
        m_Wall.Snap(collider);
    }
    const Vec2 down = -To2D(m_Wall.m_UpDirection);
    Vec2 gravity = down * m_SlideGravity;
    // Gravity 10 on a wall whose down direction is (0.8, -0.6) becomes 6; with
    // m_UseSameGravityForAllSlopes it stays 10.
    if (!m_UseSameGravityForAllSlopes) gravity *= Vec2::dot(down, Vec2(0.0f, -1.0f));
    Vec2 next = v + (escape + gravity + GetDrag(v)) * StepLength();
    // Taken from the new velocity, so friction can cancel the gravity of the same step. With a
    // step of 0.02, gravity 5 on a vertical wall adds 0.1 and friction 6 may remove 0.12, so a
    // resting character stays put.
    next += GetFrictionAlongWall(next);
    collider.UpdateWithVelocity(next);
}

// Works on the part of the velocity along the wall and leaves the part along the normal alone, so
// friction does not slow an escape. The smaller of the cap and that part is returned, which keeps
// friction from reversing the slide.
Vec2 WallSlidingModule::GetFrictionAlongWall(Vec2 a_Velocity) const {
    const Vec2 along = CState::GetDirectionAlongNormal(a_Velocity, To2D(m_Wall.m_WallNormal));
    if (!m_ApplyFrictionIfGoingUpwards && along.y > 0.0f) return Vec2::zero();
    const Vec2 k = -along;
    const Vec2 cap = k * (m_SlideFriction * StepLength());
    const Vec2 full = k * std::fabs(Vec2::dot(a_Velocity, k));
    return full.length() > cap.length() ? cap : full;
}

void WallSlidingModule::PlaceMovingColPoint() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.PlaceMovingColPoint(*collider);
}
