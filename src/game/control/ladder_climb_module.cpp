/*
 * Moves the character along a ladder found by a radius search around it. IsApplicable decides on
 * grabbing and holding on, StartModuleImpl snaps to the nearest point, and FixedUpdateModule tries
 * a jump or release before it climbs. The ladder is not stored: each method searches again through
 * m_Grip, so each has to cope with finding none. EndModuleImpl records the time from which the
 * cooldown runs.
 */
#include "game/control/ladder_climb_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/world/ladder.h"

using qm::Vec3;
using Direction = DirectionInput::Direction;

void LadderClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_LadderReachRadius", m_LadderReachRadius, "Radius of the ladder search around the character");
    v.field("m_Speed", m_Speed, "Climbing speed at full stick");
    v.field("m_LadderMask", m_LadderMask, "Layers searched for ladders");
    v.field("m_LadderClimbCoolDown", m_LadderClimbCoolDown, "Seconds after letting go before grabbing again");
    v.field("m_CanPassThroughOneWayPlatforms", m_CanPassThroughOneWayPlatforms, "Down on a one-way platform drops onto the ladder");
    v.field("m_CanExitTopOfLadder", m_CanExitTopOfLadder, "May leave past the upper end");
    v.field("m_CanExitSidesOfLadder", m_CanExitSidesOfLadder, "Left or right lets go");
    v.field("m_CanExitBottomOfLadder", m_CanExitBottomOfLadder, "May leave past the lower end");
    v.field("m_CanReleaseLadderWithButton", m_CanReleaseLadderWithButton, "The ClimbRelease button lets go");
    v.field("m_CanJumpFromLadder", m_CanJumpFromLadder, "A cached jump jumps off");
    v.field("m_VerticalJumpVelocity", m_VerticalJumpVelocity, "Vertical speed of that jump");
    v.field("m_HorizontalJumpVelocity", m_HorizontalJumpVelocity, "Horizontal speed of that jump at full sideways stick");
    v.field("m_UseNormalVerticalJumpVelocity", m_UseNormalVerticalJumpVelocity, "Use the controller's jump velocity");
}

void LadderClimbModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    // Zero acts like a release at time 0: with a cooldown of 0.5, a grab is refused until Now()
    // reaches 0.5.
    m_LastLadderClimbTime = 0.0f;
}

Ladder* LadderClimbModule::FindLadder() const { return m_Grip.Find<Ladder>(m_LadderReachRadius, m_LadderMask); }

void LadderClimbModule::TryDisablingPlatforms() { m_Grip.TryDisablingPlatforms(m_CanPassThroughOneWayPlatforms); }

bool LadderClimbModule::IsApplicable() {
    if (!HasCharacter()) return false;
    // The cooldown concerns new grabs only; a climb in progress is never ended by it.
    if (!GetIsActive() && Now() - m_LastLadderClimbTime < m_LadderClimbCoolDown) return false;
    const Direction move = GetMoveDirection();
    // On the ground, a ladder is taken or kept only with Up, or when passing through is allowed
    // and a one-way platform lies underfoot. Climbing down onto solid ground therefore makes the
    // module inapplicable.
    if (GetControlledCollider()->IsGrounded() && move != Direction::Up &&
        !(m_CanPassThroughOneWayPlatforms && GetOneWayPlatformOnGround()))
        return false;
    const Ladder* ladder = FindLadder();
    if (!ladder) return false;
    // While climbing, only a sideways press can still refuse here. The grip's CanGrab test applies
    // to a new grab alone.
    if (GetIsActive()) return !(m_CanExitSidesOfLadder && (move == Direction::Left || move == Direction::Right));
    return m_Grip.CanGrab(ladder->GetClosestPointOnLadder(m_Grip.GetPosition()));
}

void LadderClimbModule::StartModuleImpl() {
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    if (const Ladder* ladder = FindLadder()) m_Grip.SnapTo(ladder->GetClosestPointOnLadder(m_Grip.GetPosition()));
}

void LadderClimbModule::EndModuleImpl() { m_LastLadderClimbTime = Now(); }

void LadderClimbModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    // The jump is tried first, and a successful one skips the release test. Returning after
    // EndModule keeps the climbing velocity below from replacing the one the character leaves
    // with.
    if ((m_CanJumpFromLadder && TryLadderJump()) || (m_CanReleaseLadderWithButton && m_Grip.TryRelease())) {
        EndModule();
        return;
    }
    const Ladder* ladder = FindLadder();
    if (!ladder) return;
    const Direction move = GetMoveDirection();
    const bool vertical = move == Direction::Up || move == Direction::Down;
    // The discrete direction decides whether to climb and the analogue value how fast. With
    // m_Speed 4 and a stick at y = 0.5, the character moves at 2 along the ladder's up direction;
    // with Left, Right or Neutral it stands still, even if y is not quite zero.
    const Vec3 velocity = vertical ? ladder->GetUpDirection() * (GetMoveVector().y * m_Speed) : Vec3::zero();
    GetControlledCollider()->UpdateWithVelocity(To2D(velocity));
    HoldOnLadder(*ladder);
}

void LadderClimbModule::HoldOnLadder(const Ladder& a_Ladder) {
    // The position is read after the move, so overshooting an end is corrected in the same step.
    // Both bounds are tested against this one reading.
    const Vec3 p = m_Grip.GetPosition();
    const Vec3 onLadder = a_Ladder.GetClosestPointOnLadder(p);
    if (!m_CanExitTopOfLadder && a_Ladder.HasExceededUpperBound(p)) m_Grip.HoldAt(onLadder);
    if (!m_CanExitBottomOfLadder && a_Ladder.HasExceededLowerBound(p)) m_Grip.HoldAt(onLadder);
}

bool LadderClimbModule::TryLadderJump() {
    return m_Grip.TryJump(m_VerticalJumpVelocity, m_HorizontalJumpVelocity, m_UseNormalVerticalJumpVelocity);
}

void LadderClimbModule::PlaceMovingColPoint() {
    if (Ladder* ladder = FindLadder()) m_Grip.PlaceMovingColPoint(*ladder);
}

std::string LadderClimbModule::GetSpriteState() {
    // Only the vertical stick counts, in either direction: -0.5 gives "Climb", while 0.04 gives
    // "ClimbIdle".
    return std::fabs(GetMoveVector().y) >= 0.05f ? "Climb" : "ClimbIdle";
}
