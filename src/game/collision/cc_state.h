#pragma once

#include <vector>

#include "engine/data/layer_mask.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"
#include "game/collision/c_state.h"
#include "game/collision/cc_edge_cast_info.h"
#include "game/collision/cc_grounded_info.h"
#include "game/collision/cc_side_cast_info.h"

namespace qm {
class PhysicsWorld;
}

class ControlledCapsuleCollider;

// The capsule collider's contact context: ground, side and ledge.
class CCState final : public CState {
public:
    CCGroundedInfo m_GroundedInfo;
    CCSideCastInfo m_SideCastInfo;
    CCEdgeCastInfo m_EdgeCastInfo;

    void Init(ControlledCapsuleCollider& a_CapsuleCollider);
    void UpdateGroundedInfo(const std::vector<qm::RaycastHit>& a_RaycastHits);
    void UpdateSideCastInfo(const std::vector<qm::RaycastHit>& leftHitResults,
                            const std::vector<qm::RaycastHit>& rightHitResults);
    void UpdateEdgeCastInfo();

    // The engine's capsule cast from bottom center to top center, unchanged: every hit in
    // the engine's order (callers filter), or just whether anything was hit.
    static std::vector<qm::RaycastHit> CorrectCapsuleCastAll(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot,
                                                             qm::Vec3 a_Top, float a_Rad, qm::Vec3 a_Direction,
                                                             float a_Distance, qm::LayerMask a_LayerMask);
    // The same into a vector the caller keeps (cleared first), so repeated casts reuse it.
    static void CorrectCapsuleCastAll(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot, qm::Vec3 a_Top, float a_Rad,
                                      qm::Vec3 a_Direction, float a_Distance, qm::LayerMask a_LayerMask,
                                      std::vector<qm::RaycastHit>& o_Hits);
    static bool CorrectCapsuleCast(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot, qm::Vec3 a_Top, float a_Rad,
                                   qm::Vec3 a_Direction, float a_Distance, qm::LayerMask a_LayerMask);
};
