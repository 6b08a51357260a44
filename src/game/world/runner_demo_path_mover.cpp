/*
 * Moves a platform from node to node by interpolating between the current node and the next. The
 * state is a node index plus the time that node began; each physics step first advances the index
 * when the node's duration is over, then computes the position from the elapsed fraction.
 * autoStart gates all movement: reaching stopNum clears it, while buttonStart() and
 * startNextNode() set it. ResetStart() rebuilds the state from the values saved on enable.
 */
#include "game/world/runner_demo_path_mover.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"
#include "game/collision/step_time.h"
#include "game/world/path_end_door.h"

namespace {

constexpr float kShortestDuration = 0.0001f;
constexpr const char* kDoorName = "door";

}  // namespace

void Node::visitFields(qm::FieldVisitor& v) {
    v.field("m_Position", m_Position, "Offset from the mover's start position");
    v.field("m_Duration", m_Duration, "Seconds from this node to the next");
}

int RunnerDemoPathMover::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void RunnerDemoPathMover::visitFields(qm::FieldVisitor& v) {
    v.field("m_Nodes", m_Nodes, "The path");
    v.field("m_StartFactor", m_StartFactor, "Phase to begin at, as a fraction of the whole cycle");
    v.field("m_ResetAfterLastNode", m_ResetAfterLastNode, "Snap back to node 0 on reaching the last node");
    v.field("m_StopAfterEndNode", m_StopAfterEndNode, "Halt on the last node and open the carried door");
    v.field("m_UseRotationForMovement", m_UseRotationForMovement, "Turn the node offsets by the object's rotation");
    v.field("autoStart", autoStart, "Moves only while set");
    v.field("stopNum", stopNum, "Node on which the mover halts by itself");
}

float RunnerDemoPathMover::Now() const { return time().fixedTime(); }

void RunnerDemoPathMover::onEnable() {
    prePosition = transform().position();
    m_StartPosition = prePosition;
    preStart = autoStart;
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
    ResetStart();
}

void RunnerDemoPathMover::onDisable() { m_LevelStart.Unsubscribe(); }

// The clamp keeps the index within the path, and yields 0 when the path is empty.
void RunnerDemoPathMover::StartNode(int a_Node) {
    const int last = static_cast<int>(m_Nodes.size()) - 1;
    m_CurrentNode = std::clamp(a_Node, 0, std::max(last, 0));
    m_NodeStartTime = Now();
}

// Wraps to node 0 after the last one, which closes the loop. The path must not be empty;
// physicsStep() makes sure of that by requiring two nodes.
const Node& RunnerDemoPathMover::GetNextNode() const {
    const std::size_t next = static_cast<std::size_t>(m_CurrentNode) + 1;
    return m_Nodes[next < m_Nodes.size() ? next : 0];
}

Node RunnerDemoPathMover::getLastNode() const { return m_Nodes.empty() ? Node{} : m_Nodes.back(); }

void RunnerDemoPathMover::ResetStart() {
    autoStart = preStart;
    transform().setPosition(prePosition);
    float total = 0.0f;
    for (const Node& n : m_Nodes) total += n.m_Duration;
    // With durations 1, 2, 1 and a factor of 0.5, t is 2: node 0 uses up 1, and the remaining 1
    // falls inside node 1, whose start is set 1 second back, so it begins half-way.
    float t = total * std::clamp(m_StartFactor, 0.0f, 1.0f);
    for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i) {
        const float duration = m_Nodes[static_cast<std::size_t>(i)].m_Duration;
        if (t >= duration) {
            m_CurrentNode = i;  // passed without restarting its timer
            t -= duration;
            continue;
        }
        StartNode(i);
        m_NodeStartTime -= t;
        return;
    }
}

void RunnerDemoPathMover::buttonStart() {
    ResetStart();
    // Must follow ResetStart(), which puts autoStart back to its saved value.
    autoStart = true;
}

void RunnerDemoPathMover::startNextNode() {
    autoStart = true;
    // Restarts the node's timer; otherwise the time spent halted would count as travel.
    StartNode(m_CurrentNode);
}

void RunnerDemoPathMover::OpenCarriedDoor() {
    qm::Transform* child = transform().find(kDoorName);
    if (!child) return;
    for (const auto& c : child->gameObject().components())
        if (auto* door = dynamic_cast<PathEndDoor*>(c.get())) {
            door->opentheDoor();
            return;
        }
}

void RunnerDemoPathMover::physicsStep() {
    const int count = static_cast<int>(m_Nodes.size());
    if (!autoStart || count < 2) return;
    if (m_StopAfterEndNode && m_CurrentNode == count - 1) {
        OpenCarriedDoor();
        return;
    }
    const float now = Now();
    if (StepTime::ElapsedAtLeast(now - m_NodeStartTime, m_Nodes[static_cast<std::size_t>(m_CurrentNode)].m_Duration)) {
        int next = m_CurrentNode + 1;
        if (next >= count) next = 0;
        // With 4 nodes, next == 3 becomes 0 here, so node 3 is only the target of the leg from
        // node 2 and the jump to node 0 follows on arrival.
        if (m_ResetAfterLastNode && next == count - 1) next = 0;
        // The rest of this step still runs, with a fraction of 0, so the platform halts exactly on
        // the node.
        if (next == stopNum) autoStart = false;
        StartNode(next);
    }
    const Node& from = m_Nodes[static_cast<std::size_t>(m_CurrentNode)];
    // The lower bound avoids a division by zero for a node without duration.
    const float f = (now - m_NodeStartTime) / std::max(from.m_Duration, kShortestDuration);
    qm::Vec3 p = from.m_Position + (GetNextNode().m_Position - from.m_Position) * f;
    if (m_UseRotationForMovement) p = transform().rotation() * p;
    transform().setPosition(m_StartPosition + p);
}
