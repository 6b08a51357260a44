#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "game/levels/level_start_subscription.h"

// One stop of a path: an offset from the mover's start position and the seconds to travel
// from it to the next node.
struct Node {
    qm::Vec3 m_Position;
    float m_Duration = 1.0f;

    void visitFields(qm::FieldVisitor& v);
};

// A platform that travels along a list of nodes (an elevator cabin, a shuttle), a closed
// loop unless it snaps back after the last node or stops there. It halts by itself on node
// stopNum; switches and the elevator door start it again. At every level start it returns
// to the position, phase and autoStart it had when enabled.
class RunnerDemoPathMover final : public qm::Component {
    QM_COMPONENT(RunnerDemoPathMover)

public:
    std::vector<Node> m_Nodes;
    // Phase of the cycle to begin at, as a fraction of the summed durations (clamped 0..1).
    float m_StartFactor = 0.0f;
    bool m_ResetAfterLastNode = false;
    bool m_StopAfterEndNode = false;
    bool m_UseRotationForMovement = false;
    float m_NodeStartTime = 0.0f;
    int m_CurrentNode = 0;
    qm::Vec3 m_StartPosition;
    bool autoStart = true;
    bool preStart = true;
    qm::Vec3 prePosition;
    int stopNum = 0;

    // A fresh run from the level-start state.
    void buttonStart();
    bool reachStop() const { return m_CurrentNode == stopNum; }
    // Travels on from the node where it halted.
    void startNextNode();
    // The last node (a default node for an empty path).
    Node getLastNode() const;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void physicsStep() override;

private:
    void StartNode(int a_Node);
    const Node& GetNextNode() const;
    void ResetStart();
    void OpenCarriedDoor();
    // The physics clock: the step's time, or the last step's outside one.
    float Now() const;

    LevelStartSubscription m_LevelStart;
};
