/*
 * Takes the nearer of the left and right probe hits as the side contact, swaps in a neighboring
 * face at a corner, then counts how many of three rays meet a wall there. The distance comes from
 * the original probe hit; point, normal and transform come from the refined one. When nothing is
 * hit, the flag and count are cleared but the last contact and distance remain, so m_HasHitSide
 * has to be read before them.
 */
#include "game/collision/cc_side_cast_info.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec3;

namespace {

// A probe ray whose normal is this close to the contact's sees the same face.
constexpr float kSameFaceDot = 0.95f;
constexpr float kProbeOut = 0.02f;
constexpr float kProbeSpread = 0.01f;
// Starting 0.02 out, a ray of 0.03 reaches 0.01 behind the contact's plane.
constexpr float kProbeLength = 0.03f;

}  // namespace

void CCSideCastInfo::Init(ControlledCapsuleCollider& a_CapsuleCollider) { m_CapsuleCollider = &a_CapsuleCollider; }

qm::Transform* CCSideCastInfo::GetWallTransform() const { return m_MostValidHit.transform.get(); }

const qm::RaycastHit* CCSideCastInfo::Nearest(const std::vector<qm::RaycastHit>& a_Hits) {
    const qm::RaycastHit* best = nullptr;
    for (const qm::RaycastHit& hit : a_Hits)
        if (!best || hit.distance < best->distance) best = &hit;
    return best;
}

void CCSideCastInfo::UpdateWithCollisions(const std::vector<qm::RaycastHit>& leftHitResults,
                                          const std::vector<qm::RaycastHit>& rightHitResults) {
    m_HasHitSide = false;
    m_WallCastCount = 0;
    if (!m_CapsuleCollider) return;
    const qm::RaycastHit* left = Nearest(leftHitResults);
    const qm::RaycastHit* right = Nearest(rightHitResults);
    if (!left && !right) return;
    const qm::RaycastHit* nearest = left;
    // The right hit must be strictly nearer, so the left one wins a tie.
    if (!left || (right && right->distance < left->distance)) nearest = right;
    m_HasHitSide = true;
    m_MostValidHit = RefineAtCorner(*nearest);
    // Turns negative when the hit lies nearer than the margin: 0.06 with a margin of 0.1 gives
    // -0.04.
    m_Distance = nearest->distance - m_CapsuleCollider->GetSideCastMargin();
    WallCast(m_MostValidHit);
}

CastHit CCSideCastInfo::RefineAtCorner(const qm::RaycastHit& a_Hit) const {
    ControlledCapsuleCollider& collider = *m_CapsuleCollider;
    const Vec3 n = a_Hit.normal;
    const Vec3 along = CState::GetDirectionAlongNormal(Vec3::up(), n);
    const Vec3 base = a_Hit.point + n * kProbeOut;
    qm::RaycastHit above, below;
    const bool hitAbove = collider.QueryPhysics().raycast(base + along * kProbeSpread, -n, above, kProbeLength,
                                                          collider.GetLayerMask());
    const bool hitBelow = collider.QueryPhysics().raycast(base - along * kProbeSpread, -n, below, kProbeLength,
                                                          collider.GetLayerMask());
    // The limit of 0.95 is the cosine of about 18 degrees; normals that differ by less count as
    // one face.
    const float dotAbove = hitAbove ? Vec3::dot(n, above.normal) : 0.0f;
    const float dotBelow = hitBelow ? Vec3::dot(n, below.normal) : 0.0f;
    if (hitAbove && hitBelow) {
        // Both rays must see other faces before the contact is replaced; the face turned closer to
        // the contact's normal wins, the lower one on a tie. If either still sees the contact's
        // face, the contact stands.
        if (dotAbove < kSameFaceDot && dotBelow < kSameFaceDot) return CastHit(dotAbove > dotBelow ? above : below);
    } else if (hitAbove) {
        if (dotAbove < kSameFaceDot) return CastHit(above);
    } else if (hitBelow) {
        if (dotBelow < kSameFaceDot) return CastHit(below);
    }
    return CastHit(a_Hit);
}

void CCSideCastInfo::WallCast(const CastHit& a_SidecastHit) {
    // Reset here as well, because this method is public and a repeated call must not add to the
    // earlier count.
    m_WallCastCount = 0;
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return;
    const Vec3 n = a_SidecastHit.normal;
    const float angle = Vec3::angle(Vec3::up(), n);
    if (angle < collider->GetMaxGroundedAngle() || angle > collider->GetMaxWallAngle()) return;

    const Vec3 along = CState::GetDirectionAlongNormal(Vec3::up(), n);
    const Vec3 offset = n * (collider->GetRadius() - collider->GetWallCastMargin());
    // The rays start inside the capsule, the margin short of its surface. With radius 0.5, margin
    // 0.1 and distance 0.2 they start 0.4 from the axis and run 0.3, ending 0.2 beyond the
    // surface.
    const float rayLength = collider->GetWallCastMargin() + collider->GetWallCastDistance();
    const float length = collider->GetDefaultLength();

    const CapsuleTransform& pose = collider->m_CapsuleTransform;
    const Vec3 up = pose.GetUpDirection();
    const Vec3 downCenter = pose.GetDownCenter(false);
    const Vec3 upCenter = pose.GetUpCenter(false);
    const float contact = Vec3::dot(up, a_SidecastHit.point);

    // Three rays spanning a standing-height capsule laid along the wall's own up direction.
    Vec3 anchor = pose.GetDownCenter(true);
    Vec3 step = along * (length * 0.5f);
    // Heights are compared along the capsule's own up. A contact at or below the lower center
    // sends the rays upward from there, one at or above the upper center sends them downward from
    // there, and one in between starts them at the default-length lower end.
    if (contact <= Vec3::dot(up, downCenter)) {
        anchor = downCenter;
    } else if (contact >= Vec3::dot(up, upCenter)) {
        anchor = upCenter;
        step = -step;
    }
    // For a default length of 1 the rays sit 0, 0.5 and 1 from the anchor, so a count of 3 means
    // that both ends and the middle met a wall.
    for (int i = 0; i < 3; ++i) {
        qm::RaycastHit hit;
        const Vec3 start = anchor + step * static_cast<float>(i) - offset;
        if (collider->QueryPhysics().raycast(start, -n, hit, rayLength, collider->GetLayerMask())) ++m_WallCastCount;
    }
}
