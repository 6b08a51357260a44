/*
 * Holds one target pose of a capsule path and brings a CapsuleTransform to it. A node is filled
 * from a pose, from another node or by blending two nodes. CanApplyEntireMovement asks whether the
 * change is free of obstacles, and ApplyEntireMovement makes it without asking, so callers run the
 * test first where collisions matter.
 */
#include "game/collision/capsule_movement_path_node.h"

#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "game/collision/capsule_transform.h"

using qm::Vec3;

void CapsuleMovementPathNode::CopyFromTransform(const CapsuleTransform& a_Transform) {
    m_Position = a_Transform.GetPosition();
    m_UpDirection = a_Transform.GetUpDirection();
    m_Length = a_Transform.GetLength();
}

void CapsuleMovementPathNode::CopyFromPathNode(const CapsuleMovementPathNode& a_PathNode) { *this = a_PathNode; }

void CapsuleMovementPathNode::InterpolationBetweenTwoNodes(const CapsuleMovementPathNode& a_PathNode1,
                                                           const CapsuleMovementPathNode& a_PathNode2,
                                                           float a_Factor) {
    const float f = qm::mathf::clamp01(a_Factor);
    m_Position = Vec3::lerpUnclamped(a_PathNode1.m_Position, a_PathNode2.m_Position, f);
    // Blending two unit vectors shortens the result: halfway between (1, 0) and (0, 1) lies (0.5,
    // 0.5), about 0.71 long, hence the normalizing.
    m_UpDirection = Vec3::lerpUnclamped(a_PathNode1.m_UpDirection, a_PathNode2.m_UpDirection, f).normalized();
    m_Length = qm::mathf::lerpUnclamped(a_PathNode1.m_Length, a_PathNode2.m_Length, f);
}

bool CapsuleMovementPathNode::CanApplyEntireMovement(const CapsuleTransform& a_Transform) const {
    // A part that already matches is skipped, which saves its physics query. The true argument
    // narrows the cast by the collider's optional move margin.
    if (a_Transform.GetPosition() != m_Position && !a_Transform.CanMove(m_Position - a_Transform.GetPosition(), true))
        return false;
    if (a_Transform.GetUpDirection() != m_UpDirection && !a_Transform.CanRotate(m_UpDirection, m_RotateMethod))
        return false;
    return a_Transform.GetLength() == m_Length || a_Transform.CanBeResized(m_Length, m_ResizeMethod);
}

void CapsuleMovementPathNode::ApplyEntireMovement(CapsuleTransform& a_Transform) const {
    if (a_Transform.GetPosition() != m_Position) a_Transform.SetPosition(m_Position);
    if (a_Transform.GetUpDirection() != m_UpDirection) a_Transform.Rotate(m_UpDirection, m_RotateMethod);
    // None as restore method makes the pose remember m_ResizeMethod, which later decides how its
    // original-length centers are worked out.
    if (a_Transform.GetLength() != m_Length)
        a_Transform.SetLength(m_Length, m_ResizeMethod, CapsuleResizeMethod::None);
}

void CapsuleMovementPathNode::visitFields(qm::FieldVisitor& v) {
    v.field("m_Duration", m_Duration);
    v.field("m_Position", m_Position);
    v.field("m_UpDirection", m_UpDirection);
    v.field("m_Length", m_Length);
    v.field("m_ResizeMethod", m_ResizeMethod);
    v.field("m_RotateMethod", m_RotateMethod);
}
