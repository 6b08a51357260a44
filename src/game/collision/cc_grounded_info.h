#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/raycast_hit.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/cast_hit.h"

class ControlledCapsuleCollider;

// The capsule collider's ground contact: picks the nearest hit of the downward sphere
// probe that counts as ground.
class CCGroundedInfo final : public CGroundedInfo {
public:
    void Init(ControlledCapsuleCollider& a_CapsuleCollider);
    void UpdateWithCollisions(const std::vector<qm::RaycastHit>& a_Collisions);

    qm::Vec3 GetPoint() const override;
    qm::Vec2 GetNormal() const override;
    qm::Vec2 GetWalkDirection(qm::Vec2 a_Speed) const override;
    // The chosen contact's object; when not grounded, the last one ever chosen (or none).
    qm::Transform* GetGroundTransform() const override;
    bool IsDangling() const override;

    const std::vector<CastHit>& GetValidHits() const { return m_ValidHits; }
    const CastHit& GetMostValidHit() const { return m_MostValidHit; }

private:
    bool IsValidGround(const qm::RaycastHit& a_Hit, float a_DownCenterY) const;

    qm::Ref<ControlledCapsuleCollider> m_CapsuleCollider;
    std::vector<CastHit> m_ValidHits;
    CastHit m_MostValidHit;  // kept when an update finds no ground
};
