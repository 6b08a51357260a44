#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/collision/capsule_collision_occurrance.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/cc_state.h"
#include "game/collision/controlled_collider.h"

namespace qm {
class PhysicsWorld;
}

class CapsuleMovingColliderSolver;

// The character's kinematic capsule body. It owns the live pose (written through to its
// scene object), the contact context of the current step and the collisions of the last
// move. It moves by capsule casts and slides along whatever it meets.
//
// Set-up: the pose is initialised in awake (scene values are in place by then); the first
// context refresh and the layer check run in start, once every collider of the scene has
// registered with the physics. When the layer mask is not given by the scene (an empty
// mask counts as not given), the editor-time defaults apply at awake: an object on
// "Default" moves to layer 31, and the mask becomes every layer except the object's own.
class ControlledCapsuleCollider final : public ControlledCollider {
    QM_COMPONENT(ControlledCapsuleCollider)

public:
    ControlledCapsuleCollider();

    // --- the collider contract ---
    void SetPosition(qm::Vec3 a_Position) override;
    void SetRotation(qm::Quat a_Rotation) override;
    void UpdateWithVelocity(qm::Vec2 a_Velocity) override;
    void UpdateContextInfo() override;
    bool IsGrounded() override { return m_State.m_GroundedInfo.m_IsGrounded; }
    CGroundedInfo& GetGroundedInfo() override { return m_State.m_GroundedInfo; }
    bool IsCompletelyTouchingWall() override { return m_State.m_SideCastInfo.m_WallCastCount > 2; }
    bool IsPartiallyTouchingWall() override { return m_State.m_SideCastInfo.m_WallCastCount > 1; }
    CSideCastInfo& GetSideCastInfo() override { return m_State.m_SideCastInfo; }
    bool IsTouchingEdge() override { return m_State.m_EdgeCastInfo.m_HasHitEdge; }
    CEdgeCastInfo& GetEdgeCastInfo() override { return m_State.m_EdgeCastInfo; }
    void AddColPoint(qm::Transform* a_Parent, qm::Vec3 a_Point, qm::Vec3 a_Normal) override;
    void ClearColPoints() override;
    bool CanAlignWithNormal(qm::Vec3 a_Normal, RotateMethod a_Method) override;
    void RotateToAlignWithNormal(qm::Vec3 a_Normal, RotateMethod a_Method) override;

    // --- the pose ---
    // The live pose itself (after the position check): changes act on the character at once.
    CapsuleTransform& GetCapsuleTransform();
    CapsuleTransform GetCapsuleTransformCopy();
    // The live pose takes every value of the given one, then the context is refreshed.
    void ApplyCapsuleTransform(const CapsuleTransform& a_CapsuleTransform);
    bool CanBeResized(float a_Length, CapsuleResizeMethod a_Method) const;
    void SetLength(float a_Length, CapsuleResizeMethod a_Method, CapsuleResizeMethod a_RestoreMethod);
    // Back to the default length, resized by `a_Method`, where that length fits. Where it
    // does not (under a low ceiling) the capsule keeps its length and regains the default
    // at the first move with room for it. True when the default length is back now.
    bool RestoreDefaultLength(CapsuleResizeMethod a_Method);
    bool IsWaitingToRestoreLength() const { return m_PendingLengthRestore != CapsuleResizeMethod::None; }
    float GetLength() const { return m_CapsuleTransform.GetLength(); }
    float GetDefaultLength() const { return m_Length; }
    qm::Vec3 GetUpDirection() const { return m_CapsuleTransform.GetUpDirection(); }
    qm::Vec3 GetUpCenter(bool a_UseOriginalLength = false) const;
    qm::Vec3 GetDownCenter(bool a_UseOriginalLength = false) const;
    void SetUpCenter(qm::Vec3 a_Position) { m_CapsuleTransform.SetUpCenter(a_Position); }
    void SetDownCenter(qm::Vec3 a_Position) { m_CapsuleTransform.SetDownCenter(a_Position); }
    // Adopts the scene object's position when something moved it from outside.
    void CheckForUpdatedPosition();

    // --- collisions, solver, flags ---
    const std::vector<CapsuleCollisionOccurrance>& GetCollisionInfo() const { return m_Collisions; }
    CapsuleMovingColliderSolver* GetMovementSolver() const;
    void SetMovementSolver(CapsuleMovingColliderSolver* a_Solver);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float a) { m_Radius = a; }
    bool getHengbian() const { return m_hengbian; }
    void setHengbian(bool a) { m_hengbian = a; }
    // A mask set in code counts as given: awake keeps it.
    void SetLayerMask(qm::LayerMask a_LayerMask) {
        m_LayerMask = a_LayerMask;
        m_LayerMaskGiven = true;
    }

    // --- tunables ---
    float GetMaxGroundedAngle() const { return m_MaximumGroundedAngle; }
    float GetMaxWallAngle() const { return m_MaximumWallAngle; }
    float GetMaxGrabAngle() const { return m_MaxGrabAngle; }
    float GetMaxEdgeAlignAngle() const { return m_MaxEdgeAlignAngle; }
    float GetWallCastDistance() const { return m_WallCastDistance; }
    float GetEdgeCastHorizontalDistance() const { return m_EdgeCastHorizontalDistance; }
    float GetEdgeCastVerticalDistance() const { return m_EdgeCastVerticalDistance; }
    float GetEdgeAlignProbeDistance() const { return m_EdgeAlignProbeDistance; }
    float GetMovementCapsuleCastMargin() const { return m_MovementCapsuleCastMargin; }
    float GetGroundedMargin() const { return m_GroundedMargin; }
    float GetSideCastMargin() const { return m_SideCastMargin; }
    float GetWallCastMargin() const { return m_WallCastMargin; }
    float GetEdgeCastVerticalMargin() const { return m_EdgeCastVerticalMargin; }
    float GetRotateCastMargin() const { return m_RotateCastMargin; }
    float GetResizeCastMargin() const { return m_ResizeCastMargin; }
    float GetOptionalMoveCastMargin() const { return m_OptionalMoveCastMargin; }

    // The physics world for one query of this collider's family; counted for profiling.
    qm::PhysicsWorld& QueryPhysics();
    std::uint64_t GetQueryCount() const { return m_QueryCount; }

    // Editor-time defaults: every tunable as tabulated, the object moved off "Default" to
    // the player layer, and a mask of every layer except the object's own.
    void Reset();

    // --- component ---
    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    friend class CapsuleTransform;
    friend class CCGroundedInfo;
    friend class CCSideCastInfo;
    friend class CCEdgeCastInfo;

    void ResetTunables();
    void ApplyEditorLayerDefaults();
    void ReportSelfHittingMask() const;
    // Cast-and-slide of one step's displacement; updates the surviving velocity.
    void TryMove(qm::Vec3 a_Velocity, qm::Vec2& o_PureVel);
    // The nearest hit that blocks a movement, or null.
    const qm::RaycastHit* BlockingHit(const std::vector<qm::RaycastHit>& a_Hits, qm::Vec3 a_Movement,
                                      float a_MaxDistance) const;

    // Designer-tunable fields.
    float m_MinimumViableVelocity;
    qm::Ref<CapsuleMovingColliderSolver> m_CapsuleMovingColliderSolver;
    float m_Length;
    float m_Radius;
    float m_MaximumGroundedAngle;
    float m_MaximumWallAngle;
    float m_MaxGrabAngle;
    float m_MaxEdgeAlignAngle;
    float m_GroundedCheckDistance;
    float m_SideCastDistance;
    float m_WallCastDistance;
    float m_EdgeCastHorizontalDistance;
    float m_EdgeCastVerticalDistance;
    float m_EdgeAlignProbeDistance;
    float m_MovementCapsuleCastMargin;
    float m_GroundedMargin;
    float m_SideCastMargin;
    float m_WallCastMargin;
    float m_EdgeCastVerticalMargin;
    float m_RotateCastMargin;
    float m_ResizeCastMargin;
    float m_OptionalMoveCastMargin;
    bool m_hengbian = false;
    // How a default length that found no room is to be restored; None: nothing waits.
    CapsuleResizeMethod m_PendingLengthRestore = CapsuleResizeMethod::None;

    // Runtime fields.
    float m_PrevLength = 0.0f;
    std::vector<CapsuleCollisionOccurrance> m_Collisions;
    CCState m_State;
    CapsuleTransform m_CapsuleTransform;

    bool m_LayerMaskGiven = false;
    std::uint64_t m_QueryCount = 0;
    // Cast results kept from step to step so that casting does not touch the heap.
    std::vector<qm::RaycastHit> m_MoveHits, m_GroundHits, m_LeftHits, m_RightHits;
};
