/*
 * Builds, tests and plays back a list of capsule poses. CreateFirstNode seeds the list from a live
 * pose and DuplicateAndAddLastNode extends it; IsPossible then replays the whole list on a copy.
 * During playback CanApplyMotion and ApplyMotion both get their target from MotionNode, and the
 * path ends when IncrementCurrentNode steps past the last node. Clear returns the nodes to a spare
 * list that NewNode draws from.
 */
#include "game/collision/capsule_movement_path.h"

#include "engine/log/log.h"
#include "game/collision/capsule_transform.h"

using qm::Vec3;

CapsuleMovementPath::CapsuleMovementPath() : m_DetachedNode(std::make_unique<CapsuleMovementPathNode>()) {}

std::unique_ptr<CapsuleMovementPathNode> CapsuleMovementPath::NewNode() {
    if (m_SpareNodes.empty()) return std::make_unique<CapsuleMovementPathNode>();
    std::unique_ptr<CapsuleMovementPathNode> node = std::move(m_SpareNodes.back());
    // A reused node still holds the pose, duration and methods of its old path, so it is reset to
    // defaults before it is handed out.
    m_SpareNodes.pop_back();
    *node = CapsuleMovementPathNode();
    return node;
}

CapsuleMovementPathNode& CapsuleMovementPath::CreateFirstNode(const CapsuleTransform& a_Transform) {
    m_PathNodes.push_back(NewNode());
    CapsuleMovementPathNode& node = *m_PathNodes.back();
    node.CopyFromTransform(a_Transform);
    m_CurrentIndex = 0;
    m_CurrentPathNode = m_PathNodes.front().get();
    return node;
}

CapsuleMovementPathNode& CapsuleMovementPath::DuplicateAndAddLastNode() {
    if (m_PathNodes.empty()) {
        qm::Log::info("Path is empty!");
        *m_DetachedNode = CapsuleMovementPathNode();
        return *m_DetachedNode;
    }
    auto node = NewNode();
    // Duration and both pivot methods are copied along with the pose, so a caller has to set only
    // what differs from the previous node.
    node->CopyFromPathNode(*m_PathNodes.back());
    m_PathNodes.push_back(std::move(node));
    return *m_PathNodes.back();
}

void CapsuleMovementPath::IncrementCurrentNode() {
    ++m_CurrentIndex;
    // After the last node the index equals the size, the pointer becomes null and IsDone turns
    // true.
    const bool inside = m_CurrentIndex >= 0 && m_CurrentIndex < static_cast<int>(m_PathNodes.size());
    m_CurrentPathNode = inside ? m_PathNodes[static_cast<std::size_t>(m_CurrentIndex)].get() : nullptr;
}

float CapsuleMovementPath::GetTotalTime() const {
    float total = 0.0f;
    for (const auto& node : m_PathNodes) total += node->m_Duration;
    return total;
}

bool CapsuleMovementPath::MotionNode(float a_Time, CapsuleMovementPathNode& o_Node) const {
    if (!m_CurrentPathNode) return false;
    // The first node has no predecessor to interpolate from, and a zero duration would divide by
    // zero below; both cases take the node's pose at once.
    if (m_CurrentIndex == 0 || m_CurrentPathNode->m_Duration == 0.0f) {
        o_Node = *m_CurrentPathNode;
        return true;
    }
    // A fresh node carries FromCenter for both methods: the interpolated pose is reached
    // exactly, turning and resizing about its center.
    const CapsuleMovementPathNode& previous = *m_PathNodes[static_cast<std::size_t>(m_CurrentIndex - 1)];
    o_Node = CapsuleMovementPathNode();
    // With a duration of 0.5, a time of 0.2 gives factor 0.4; times past the duration are clamped
    // to the node's full pose.
    o_Node.InterpolationBetweenTwoNodes(previous, *m_CurrentPathNode, a_Time / m_CurrentPathNode->m_Duration);
    return true;
}

bool CapsuleMovementPath::CanApplyMotion(const CapsuleTransform& a_Transform, float a_Time) const {
    if (!m_CurrentPathNode) return false;
    // The first node is accepted without a collision test.
    if (m_CurrentIndex == 0) return true;
    CapsuleMovementPathNode node;
    MotionNode(a_Time, node);
    return node.CanApplyEntireMovement(a_Transform);
}

void CapsuleMovementPath::ApplyMotion(CapsuleTransform& a_Transform, float a_Time) const {
    CapsuleMovementPathNode node;
    if (MotionNode(a_Time, node)) node.ApplyEntireMovement(a_Transform);
}

void CapsuleMovementPath::ApplyFinalNode(CapsuleTransform& a_Transform) const {
    if (!m_PathNodes.empty()) m_PathNodes.back()->ApplyEntireMovement(a_Transform);
}

void CapsuleMovementPath::Move(Vec3 a_Difference) {
    for (auto& node : m_PathNodes) node->m_Position += a_Difference;
}

void CapsuleMovementPath::Rotate(qm::Quat a_Rotation, Vec3 a_Pivot) {
    for (auto& node : m_PathNodes) {
        node->m_Position = a_Pivot + a_Rotation * (node->m_Position - a_Pivot);
        node->m_UpDirection = a_Rotation * node->m_UpDirection;
    }
}

void CapsuleMovementPath::Clear() {
    for (auto& node : m_PathNodes) m_SpareNodes.push_back(std::move(node));
    // The moved-from pointers are null by now, so they must be removed before the list is used
    // again.
    m_PathNodes.clear();
    m_CurrentIndex = 0;
    m_CurrentPathNode = nullptr;
}

bool CapsuleMovementPath::IsPossible(const CapsuleTransform& a_Transform) const {
    // Each node is tested from the pose its predecessor left. The copy takes those poses without
    // writing them to the character's object.
    CapsuleTransform copy = a_Transform.CreateCopy();
    for (const auto& node : m_PathNodes) {
        if (!node->CanApplyEntireMovement(copy)) return false;
        node->ApplyEntireMovement(copy);
    }
    return true;
}
