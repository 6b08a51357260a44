#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/level_start_subscription.h"

class GlowNode;

// A chain of lights that, once started (setAuto, by a ManagerSwitch), lights its nodes one
// after another in a loop: each frame it turns on the current node if it waits, and moves
// on to the next (after the last, the first) once the current one has finished. Every level
// start stops the chain and darkens every node.
class GlowManager final : public qm::Component {
    QM_COMPONENT(GlowManager)

public:
    std::vector<qm::Ref<GlowNode>> nodes;
    int nodeNum = 0;
    bool auto_ = false;

    void setAuto() { auto_ = true; }

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void ResetStart();
    GlowNode* Node(int a_Index) const;

    LevelStartSubscription m_LevelStart;
};
