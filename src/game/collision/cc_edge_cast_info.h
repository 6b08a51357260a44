#pragma once

#include "engine/core/ref.h"
#include "engine/physics/raycast_hit.h"
#include "game/collision/c_edge_cast_info.h"

class ControlledCapsuleCollider;

// The capsule collider's ledge search: a walkable top just beside and below the top of the
// head with a wall under it, and how the character would hang there. The values are
// written only when a ledge is found.
class CCEdgeCastInfo final : public CEdgeCastInfo {
public:
    void Init(ControlledCapsuleCollider& a_CapsuleCollider);
    // Starts from the side contact, so the side info must be fresh.
    void UpdateWithCollisions();

    qm::Vec3 GetUpDirection() const override { return m_UpDirection; }
    qm::Vec3 GetProposedHeadPoint() const override { return m_ProposedHeadPosition; }
    qm::Vec3 GetWallNormal() const override { return m_WallNormal; }
    qm::Vec3 GetEdgeNormal() const override { return m_EdgeNormal; }
    qm::Vec3 GetEdgePoint() const override { return m_EdgePoint; }
    qm::Transform* GetEdgeTransform() const override;

private:
    // The probe frame: up center, up and right direction of the capsule, possibly turned
    // to the wall beside it.
    struct Frame {
        qm::Vec3 center;
        qm::Vec3 up;
        qm::Vec3 right;
    };
    struct Ledge {
        qm::RaycastHit hit;
        qm::Vec3 side;  // from the character toward the ledge
    };

    Frame AlignToSideWall(Frame a_Frame) const;
    bool FindLedge(const Frame& a_Frame, qm::Vec3 a_HeadProbe, Ledge& o_Ledge) const;
    qm::Vec3 FindWallNormal(const Frame& a_Frame, qm::Vec3 a_AlongTop) const;
    bool Raycast(qm::Vec3 a_Origin, qm::Vec3 a_Direction, float a_Distance, qm::RaycastHit& o_Hit) const;

    qm::Ref<ControlledCapsuleCollider> m_CapsuleCollider;
    qm::Vec3 m_UpDirection;
    qm::Vec3 m_ProposedHeadPosition;
    qm::Vec3 m_WallNormal;
    qm::Vec3 m_EdgePoint;
    qm::Vec3 m_EdgeNormal;
    qm::Ref<qm::Transform> m_EdgeTransform;
};
