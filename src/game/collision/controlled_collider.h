#pragma once

#include "engine/core/component.h"
#include "engine/data/layer_mask.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "game/collision/rotate_method.h"

class CGroundedInfo;
class CSideCastInfo;
class CEdgeCastInfo;

// The contract of a kinematic character body that controllers and abilities program
// against: move by a velocity with collisions, refresh and read the contact context.
class ControlledCollider : public qm::Component {
public:
    // Data-file name for handle fields of this abstract type.
    static constexpr const char* kTypeName = "ControlledCollider";

    virtual void SetPosition(qm::Vec3 a_Position);
    virtual void SetRotation(qm::Quat a_Rotation);
    virtual void UpdateWithVelocity(qm::Vec2 a_Velocity) = 0;
    virtual void UpdateContextInfo() = 0;
    virtual bool IsGrounded() = 0;
    virtual CGroundedInfo& GetGroundedInfo() = 0;
    virtual bool IsCompletelyTouchingWall() = 0;
    virtual bool IsPartiallyTouchingWall() = 0;
    virtual CSideCastInfo& GetSideCastInfo() = 0;
    virtual bool IsTouchingEdge() = 0;
    virtual CEdgeCastInfo& GetEdgeCastInfo() = 0;
    virtual void AddColPoint(qm::Transform* a_Parent, qm::Vec3 a_Point, qm::Vec3 a_Normal) = 0;
    virtual void ClearColPoints() = 0;
    virtual bool CanAlignWithNormal(qm::Vec3 a_Normal, RotateMethod a_Method);
    virtual void RotateToAlignWithNormal(qm::Vec3 a_Normal, RotateMethod a_Method);

    qm::Vec2 GetVelocity() const { return m_Velocity; }
    qm::Vec2 GetPreviousVelocity() const { return m_PrevVelocity; }
    // Overwrites the velocity only; the previous velocity stays.
    void SetVelocity(qm::Vec2 a_Velocity) { m_Velocity = a_Velocity; }
    qm::LayerMask GetLayerMask() const { return m_LayerMask; }
    void ToggleCollisionsActive() { m_CollisionsActive = !m_CollisionsActive; }
    bool AreCollisionsActive() const { return m_CollisionsActive; }

    void visitFields(qm::FieldVisitor& v) override;

protected:
    qm::LayerMask m_LayerMask;
    qm::Vec2 m_Velocity;
    qm::Vec2 m_PrevVelocity;
    bool m_CollisionsActive = true;
};
