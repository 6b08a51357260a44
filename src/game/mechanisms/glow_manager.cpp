/*
 * Drives the chain by polling: the manager only reads the current node's state and passes the turn
 * on, while the node runs its cycle in its own update.
 */
#include "game/mechanisms/glow_manager.h"

#include "engine/data/field_visitor.h"
#include "game/mechanisms/glow_node.h"

namespace {

// These match values of GlowNode::changing; a running node (1) matches neither, so the manager
// leaves it alone.
constexpr int kWaiting = 0;
constexpr int kFinished = 3;

}  // namespace

void GlowManager::visitFields(qm::FieldVisitor& v) {
    v.field("nodes", nodes, "The chain's lights, in order");
    v.field("auto", auto_, "The chain runs (cleared at every level start)");
}

void GlowManager::onEnable() {
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
    ResetStart();
}

void GlowManager::onDisable() { m_LevelStart.Unsubscribe(); }

GlowNode* GlowManager::Node(int a_Index) const {
    if (a_Index < 0 || a_Index >= static_cast<int>(nodes.size())) return nullptr;
    return nodes[static_cast<std::size_t>(a_Index)].get();
}

void GlowManager::ResetStart() {
    auto_ = false;
    for (const qm::Ref<GlowNode>& node : nodes)
        if (GlowNode* n = node.get()) n->ResetStart();
    nodeNum = 0;
}

void GlowManager::update() {
    if (!auto_ || nodes.empty()) return;
    GlowNode* current = Node(nodeNum);
    if (!current) return;
    if (current->getChanging() == kWaiting) {
        current->TurnOn();
    } else if (current->getChanging() == kFinished) {
        // With 3 nodes, index 2 gives (2 + 1) % 3 = 0. A single node follows itself, and TurnOn
        // restarts it from its finished state.
        nodeNum = (nodeNum + 1) % static_cast<int>(nodes.size());
        if (GlowNode* next = Node(nodeNum)) next->TurnOn();
    }
}
