#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/raycast_hit.h"
#include "game/collision/c_side_cast_info.h"

class ControlledCapsuleCollider;

// The capsule collider's side contact: the nearest hit of the two side probes, its normal
// refined at corners, and how much of a standing-height capsule a wall there covers.
class CCSideCastInfo final : public CSideCastInfo {
public:
    void Init(ControlledCapsuleCollider& a_CapsuleCollider);
    void UpdateWithCollisions(const std::vector<qm::RaycastHit>& leftHitResults,
                              const std::vector<qm::RaycastHit>& rightHitResults);

    qm::Vec2 GetSideNormal() const override { return m_MostValidHit.normal.xy(); }
    qm::Vec3 GetSidePoint() const override { return m_MostValidHit.point; }
    float GetDistance() const override { return m_Distance; }
    qm::Transform* GetWallTransform() const override;

    // Counts the wall rays that hit around the given side contact into m_WallCastCount.
    void WallCast(const CastHit& a_SidecastHit);

private:
    // The hit with the smallest distance (the first on a tie); null for an empty list.
    static const qm::RaycastHit* Nearest(const std::vector<qm::RaycastHit>& a_Hits);
    // The contact, or the face a probe ray finds just above or below it at a corner.
    CastHit RefineAtCorner(const qm::RaycastHit& a_Hit) const;

    qm::Ref<ControlledCapsuleCollider> m_CapsuleCollider;
};
