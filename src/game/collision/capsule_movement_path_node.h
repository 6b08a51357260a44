#pragma once

#include "engine/math/vec3.h"
#include "game/collision/capsule_resize_method.h"
#include "game/collision/rotate_method.h"

namespace qm {
class FieldVisitor;
}

class CapsuleTransform;

// One pose of a scripted capsule path, reached from the previous node in m_Duration
// seconds, turning and resizing about the given pivots. A new node has every field 0.
class CapsuleMovementPathNode {
public:
    float m_Duration = 0.0f;
    qm::Vec3 m_Position;
    qm::Vec3 m_UpDirection;
    float m_Length = 0.0f;
    CapsuleResizeMethod m_ResizeMethod = CapsuleResizeMethod::FromCenter;
    RotateMethod m_RotateMethod = RotateMethod::FromCenter;

    // Position, up direction and length from the pose; duration and methods stay.
    void CopyFromTransform(const CapsuleTransform& a_Transform);
    void CopyFromPathNode(const CapsuleMovementPathNode& a_PathNode);
    // Position, up direction (normalized) and length between two nodes; factor clamped to [0, 1].
    void InterpolationBetweenTwoNodes(const CapsuleMovementPathNode& a_PathNode1,
                                      const CapsuleMovementPathNode& a_PathNode2, float a_Factor);
    // Could the pose, as it is, take this node? Each differing part is tested from the
    // pose's current state.
    bool CanApplyEntireMovement(const CapsuleTransform& a_Transform) const;
    // Moves, then turns (pivot taken after the move), then resizes the pose; untested.
    void ApplyEntireMovement(CapsuleTransform& a_Transform) const;

    void visitFields(qm::FieldVisitor& v);
};
