#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/levels/level_start_subscription.h"

// A row of up to 4 fireballs that, once started (`auto`, set by a FireSwitch), fly left by
// `speed` units every physics step until they are `endX` units to the left of the
// character, then drop 100 units out of the level and stay there. The fireballs carry their
// own fire: particle emitters whose particles kill the character they hit. Every level
// start stops the row and puts each fireball back where it was when the manager was enabled.
class FireManager final : public qm::Component {
    QM_COMPONENT(FireManager)

public:
    static constexpr std::size_t kMaxFireballs = 4;

    // The fireballs, at most kMaxFireballs (more are left out, with an error).
    std::vector<qm::Ref<qm::GameObject>> bullet;
    // Each fireball's position when the manager was enabled.
    std::array<qm::Vec3, kMaxFireballs> prePosition{};
    // How far to the left of the character a fireball travels before it drops away.
    float endX = 0.0f;
    // The fireballs move only while set; cleared at every level start.
    bool auto_ = false;
    // Units a fireball moves left per physics step.
    float speed = 0.5f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void physicsStep() override;

private:
    void ResetStart();
    std::size_t FireballCount() const;

    LevelStartSubscription m_LevelStart;
};
