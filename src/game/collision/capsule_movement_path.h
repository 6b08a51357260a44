#pragma once

#include <memory>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "game/collision/capsule_movement_path_node.h"

class CapsuleTransform;

// A scripted sequence of capsule poses that an ability builds from the current pose,
// tests as a whole and then plays step by step, advancing the current node itself.
class CapsuleMovementPath {
public:
    CapsuleMovementPath();
    CapsuleMovementPath(const CapsuleMovementPath&) = delete;
    CapsuleMovementPath& operator=(const CapsuleMovementPath&) = delete;

    // The node being moved toward; null when the path is done or empty.
    CapsuleMovementPathNode* m_CurrentPathNode = nullptr;

    // Appends a node copied from the pose and makes it current (index 0).
    CapsuleMovementPathNode& CreateFirstNode(const CapsuleTransform& a_Transform);
    // Appends a copy of the last node for the caller to change. On an empty path: logs and
    // hands back a blank node that is not added (valid until the next call).
    CapsuleMovementPathNode& DuplicateAndAddLastNode();
    void IncrementCurrentNode();
    bool IsDone() const { return m_CurrentPathNode == nullptr; }
    float GetTotalTime() const;
    int GetCurrentIndex() const { return m_CurrentIndex; }
    const std::vector<std::unique_ptr<CapsuleMovementPathNode>>& GetPathNodes() const { return m_PathNodes; }

    // a_Time: seconds since the current node was started.
    bool CanApplyMotion(const CapsuleTransform& a_Transform, float a_Time) const;
    void ApplyMotion(CapsuleTransform& a_Transform, float a_Time) const;
    void ApplyFinalNode(CapsuleTransform& a_Transform) const;

    // Keep a planned path attached to a moving platform.
    void Move(qm::Vec3 a_Difference);
    void Rotate(qm::Quat a_Rotation, qm::Vec3 a_Pivot);

    void Clear();
    // Could a copy of the pose take every node in turn? The given pose is not changed.
    bool IsPossible(const CapsuleTransform& a_Transform) const;

private:
    // The pose to take at a_Time: the current node, or one interpolated toward it; false
    // when there is no current node.
    bool MotionNode(float a_Time, CapsuleMovementPathNode& o_Node) const;

    std::vector<std::unique_ptr<CapsuleMovementPathNode>> m_PathNodes;
    // Nodes of cleared paths, reused: abilities build a path every step to test it.
    std::vector<std::unique_ptr<CapsuleMovementPathNode>> m_SpareNodes;
    std::unique_ptr<CapsuleMovementPathNode> NewNode();
    int m_CurrentIndex = 0;
    std::unique_ptr<CapsuleMovementPathNode> m_DetachedNode;
};
