/*
 * Searches for a ledge in stages: turn the probe frame to a touching side wall, cast down on both
 * sides of the head, check that the way to the ledge is open, estimate the wall under it, then
 * test whether a copy of the pose can hang there. Results are stored after the last test, so a
 * failed search clears m_HasHitEdge but leaves the previous values readable. Init must come first;
 * the private helpers use the collider handle without testing it, because UpdateWithCollisions has
 * done so.
 */
#include "game/collision/cc_edge_cast_info.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Quat;
using qm::Vec3;

namespace {

// The side surface is re-measured this much higher, from this far out, over this length.
constexpr float kRemeasureRise = 0.05f;
constexpr float kRemeasureOut = 0.2f;
// Longer than kRemeasureOut, so the ray can still meet a surface up to 0.1 behind the expected
// one.
constexpr float kRemeasureLength = 0.3f;
// Below this the wall correction's surface is taken as square to the way back.
constexpr float kMinBackFacing = 1e-3f;

}  // namespace

void CCEdgeCastInfo::Init(ControlledCapsuleCollider& a_CapsuleCollider) { m_CapsuleCollider = &a_CapsuleCollider; }

qm::Transform* CCEdgeCastInfo::GetEdgeTransform() const { return m_EdgeTransform.get(); }

bool CCEdgeCastInfo::Raycast(Vec3 a_Origin, Vec3 a_Direction, float a_Distance, qm::RaycastHit& o_Hit) const {
    ControlledCapsuleCollider& collider = *m_CapsuleCollider;
    return collider.QueryPhysics().raycast(a_Origin, a_Direction, o_Hit, a_Distance, collider.GetLayerMask());
}

void CCEdgeCastInfo::UpdateWithCollisions() {
    m_HasHitEdge = false;
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return;
    const CapsuleTransform& pose = collider->m_CapsuleTransform;
    const float r = collider->GetRadius();
    const float h = collider->GetEdgeCastHorizontalDistance();

    const Frame frame =
        AlignToSideWall({pose.GetUpCenter(false), pose.GetUpDirection(), collider->transform().right()});
    const Vec3 headProbe = frame.center + frame.up * (r + collider->GetEdgeCastVerticalMargin());
    Ledge ledge;
    if (!FindLedge(frame, headProbe, ledge)) return;

    qm::RaycastHit blocker;
    // The down ray started r + h to the side, so this covers the same stretch: a solid in between
    // would have to be reached through.
    if (Raycast(headProbe, ledge.side, r + h, blocker)) return;

    const Vec3 k = ledge.hit.normal;
    const Vec3 alongTop = CState::GetDirectionAlongNormal(ledge.side, k);
    const Vec3 wall = FindWallNormal(frame, alongTop);
    const Vec3 hangUp = CState::GetDirectionAlongNormal(Vec3::up(), wall);

    Vec3 edge = ledge.hit.point;
    // The upper center hangs r below the edge and r + h out from it, which levels the capsule's
    // top with the edge and leaves a gap of h. With a vertical wall facing left, edge (2, 3), r
    // 0.5 and h 0.1, the head is at (1.4, 2.5).
    Vec3 head = edge + wall * (r + h) - hangUp * r;
    qm::RaycastHit wallHit;
    if (Raycast(head, -wall, r, wallHit) && wallHit.distance < r) {
        // The wall under the ledge comes closer than planned: grab further back.
        const Vec3 back = -CState::GetDirectionAlongNormal(alongTop, k);
        // A surface square to the way back (on a steep ledge the probe can meet the top
        // itself) cannot be backed away from: no grab here, rather than a point at infinity.
        const float facing = Vec3::dot(back, wallHit.normal);
        if (std::fabs(facing) < kMinBackFacing) return;
        // Dividing by facing makes the movement along the surface's normal equal the missing
        // clearance. With r 0.5, a hit at 0.3 and facing 0.8, the edge moves 0.25 back, and 0.25 *
        // 0.8 is the missing 0.2.
        edge = edge + back * (r - wallHit.distance) / facing;
        head = edge + wall * (r + h) - hangUp * r;
    }

    CapsuleTransform hanging = pose.CreateCopy();
    // The copy is placed at the hang point first, so that the rotation test below asks about that
    // place and not the character's present one.
    hanging.SetUpCenter(head);
    const float wallAngle = Vec3::angle(Vec3::up(), wall);
    // A surface flatter than the grounded limit is a slope to stand on, and one beyond the wall
    // limit overhangs too far; neither gives a grab.
    if (wallAngle > collider->GetMaxWallAngle() || wallAngle < collider->GetMaxGroundedAngle()) return;
    if (!hanging.CanRotate(hangUp, RotateMethod::FromTop)) return;

    m_EdgePoint = edge;
    m_EdgeNormal = k;
    m_EdgeTransform = ledge.hit.transform;
    m_WallNormal = wall;
    m_UpDirection = hangUp;
    m_ProposedHeadPosition = head;
    m_HasHitEdge = true;
}

// Swings the frame about the side surface until its up runs along that surface. Without a side
// contact or a second hit the frame comes back unchanged.
CCEdgeCastInfo::Frame CCEdgeCastInfo::AlignToSideWall(Frame a_Frame) const {
    ControlledCapsuleCollider& collider = *m_CapsuleCollider;
    const CSideCastInfo& side = collider.GetSideCastInfo();
    if (!side.m_HasHitSide) return a_Frame;
    const Vec3 s(side.GetSideNormal());
    const Vec3 upAlongSide = CState::GetDirectionAlongNormal(Vec3::up(), s);
    qm::RaycastHit hit;
    const Vec3 origin = side.GetSidePoint() + s * kRemeasureOut + upAlongSide * kRemeasureRise;
    if (!Raycast(origin, -s, kRemeasureLength, hit)) return a_Frame;

    const Vec3 q = hit.point;
    const Vec3 newUp = CState::GetDirectionAlongNormal(Vec3::up(), hit.normal);
    // Turning the offset from q, rather than the center itself, keeps the head's distance to the
    // surface point.
    const Vec3 newCenter = q + Quat::fromTo(a_Frame.up, newUp) * (a_Frame.center - q);
    CapsuleTransform turned = collider.m_CapsuleTransform.CreateCopy();
    turned.SetUpDirection(newUp);
    turned.SetUpCenter(newCenter);
    return {newCenter, newUp, turned.GetRightDirection()};
}

bool CCEdgeCastInfo::FindLedge(const Frame& a_Frame, Vec3 a_HeadProbe, Ledge& o_Ledge) const {
    ControlledCapsuleCollider& collider = *m_CapsuleCollider;
    const float reach = collider.GetRadius() + collider.GetEdgeCastHorizontalDistance();
    // The rays start the margin above the head's top, so the margin is added back. With r 0.5,
    // margin 0.1 and distance 0.3 they start 0.6 above the upper center and fall 0.4, ending 0.3
    // below the top.
    const float drop = collider.GetEdgeCastVerticalDistance() + collider.GetEdgeCastVerticalMargin();
    auto grabbable = [&](Vec3 origin, qm::RaycastHit& hit) {
        return Raycast(origin, -a_Frame.up, drop, hit) &&
               Vec3::angle(hit.normal, a_Frame.up) < collider.GetMaxGrabAngle();
    };
    qm::RaycastHit rightHit, leftHit;
    const bool right = grabbable(a_HeadProbe + a_Frame.right * reach, rightHit);
    const bool left = grabbable(a_HeadProbe - a_Frame.right * reach, leftHit);
    if (!right && !left) return false;
    // Both sides: the higher surface (the shorter drop); the right one on a tie.
    if (right && (!left || rightHit.distance <= leftHit.distance)) {
        o_Ledge = {rightHit, a_Frame.right};
    } else {
        o_Ledge = {leftHit, -a_Frame.right};
    }
    return true;
}

Vec3 CCEdgeCastInfo::FindWallNormal(const Frame& a_Frame, Vec3 a_AlongTop) const {
    ControlledCapsuleCollider& collider = *m_CapsuleCollider;
    Vec3 wall = CState::GetDirectionAlongNormal(-a_AlongTop, Vec3::up());
    qm::RaycastHit hit;
    // The measured normal replaces the level guess only while it is under the align limit; a miss
    // or a face leaning further over keeps the guess.
    if (Raycast(a_Frame.center, a_AlongTop, collider.GetRadius() + collider.GetEdgeAlignProbeDistance(), hit) &&
        Vec3::angle(Vec3::up(), hit.normal) < collider.GetMaxEdgeAlignAngle())
        wall = hit.normal;
    return wall;
}
