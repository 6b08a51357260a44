/*
 * Lets the character climb in two directions across a net found by a radius search. IsApplicable
 * gates the grab, StartModuleImpl snaps to the nearest point, and FixedUpdateModule handles jump
 * and release, then moves and finally lets HoldOnNet decide whether to pull the character back.
 * The net is looked up afresh in each method, and the time stored at the end of a climb holds off
 * the next grab.
 */
#include "game/control/net_climb_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/world/net.h"

using qm::Vec3;
using Direction = DirectionInput::Direction;

void NetClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_NetReachRadius", m_NetReachRadius, "Radius of the net search around the character");
    v.field("m_Speed", m_Speed, "Climbing speed at full stick");
    v.field("m_NetMask", m_NetMask, "Layers searched for nets");
    v.field("m_NetClimbCoolDown", m_NetClimbCoolDown, "Seconds after letting go before grabbing again");
    v.field("m_CanPassThroughOneWayPlatforms", m_CanPassThroughOneWayPlatforms, "Down on a one-way platform drops onto the net");
    v.field("m_CanExitTopOfNet", m_CanExitTopOfNet, "May leave past the top edge");
    v.field("m_CanExitSidesOfNet", m_CanExitSidesOfNet, "May leave past the side edges");
    v.field("m_CanExitBottomOfNet", m_CanExitBottomOfNet, "May leave past the bottom edge");
    v.field("m_CanReleaseNetWithButton", m_CanReleaseNetWithButton, "The ClimbRelease button lets go");
    v.field("m_CanJumpFromNet", m_CanJumpFromNet, "A cached jump jumps off");
    v.field("m_VerticalJumpVelocity", m_VerticalJumpVelocity, "Vertical speed of that jump");
    v.field("m_HorizontalJumpVelocity", m_HorizontalJumpVelocity, "Horizontal speed of that jump at full sideways stick");
    v.field("m_UseNormalVerticalJumpVelocity", m_UseNormalVerticalJumpVelocity, "Use the controller's jump velocity");
}

void NetClimbModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_LastNetClimbTime = 0.0f;
}

Net* NetClimbModule::FindNet() const { return m_Grip.Find<Net>(m_NetReachRadius, m_NetMask); }

void NetClimbModule::TryDisablingPlatforms() { m_Grip.TryDisablingPlatforms(m_CanPassThroughOneWayPlatforms); }

bool NetClimbModule::IsApplicable() {
    if (!HasCharacter()) return false;
    if (!GetIsActive() && Now() - m_LastNetClimbTime < m_NetClimbCoolDown) return false;
    // On the ground only Down is refused, unless passing through is allowed and a one-way platform
    // lies underfoot. Standing in front of a net with a neutral stick does not rule out a grab.
    if (GetControlledCollider()->IsGrounded() && IsMoving(Direction::Down) &&
        !(m_CanPassThroughOneWayPlatforms && GetOneWayPlatformOnGround()))
        return false;
    const Net* net = FindNet();
    if (!net) return false;
    // Once climbing, finding a net within reach is enough; sideways input does not let go, since
    // it moves the character across the net.
    if (GetIsActive()) return true;
    return m_Grip.CanGrab(net->GetClosestPointOnNet(m_Grip.GetPosition()));
}

void NetClimbModule::StartModuleImpl() {
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    if (const Net* net = FindNet()) m_Grip.SnapTo(net->GetClosestPointOnNet(m_Grip.GetPosition()));
}

void NetClimbModule::EndModuleImpl() { m_LastNetClimbTime = Now(); }

void NetClimbModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    // Leaving is settled before any climbing, so the velocity set further down cannot overwrite
    // that of a jump.
    if ((m_CanJumpFromNet && TryNetJump()) || (m_CanReleaseNetWithButton && m_Grip.TryRelease())) {
        EndModule();
        return;
    }
    const Net* net = FindNet();
    if (!net) return;
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    // Both stick axes count: (0.6, 0.8) at m_Speed 5 gives a velocity of (3, 4), and a centred
    // stick stops the character.
    GetControlledCollider()->UpdateWithVelocity(GetMoveVector() * m_Speed);
    HoldOnNet(*net);
}

void NetClimbModule::HoldOnNet(const Net& a_Net) {
    const Vec3 p = m_Grip.GetPosition();
    // Each line is false only if that exit is allowed and its edge has been crossed, and one false
    // line is enough to let go. Past the top and a side with only the top exit allowed, the
    // character is free; past the side alone it is pulled back to the closest point. Inside the
    // net all three hold, so it is held there as well.
    const bool keep = (!m_CanExitTopOfNet || !a_Net.HasExceededUpperBound(p)) &&
                      (!m_CanExitBottomOfNet || !a_Net.HasExceededLowerBound(p)) &&
                      (!m_CanExitSidesOfNet || !a_Net.HasExceededHorizontalBounds(p));
    if (keep) m_Grip.HoldAt(a_Net.GetClosestPointOnNet(p));
}

bool NetClimbModule::TryNetJump() {
    return m_Grip.TryJump(m_VerticalJumpVelocity, m_HorizontalJumpVelocity, m_UseNormalVerticalJumpVelocity);
}

void NetClimbModule::PlaceMovingColPoint() {
    if (Net* net = FindNet()) m_Grip.PlaceMovingColPoint(*net);
}

// The whole stick length counts here, so sideways movement on the net also shows "Climb".
std::string NetClimbModule::GetSpriteState() { return GetMoveVector().length() >= 0.05f ? "Climb" : "ClimbIdle"; }
