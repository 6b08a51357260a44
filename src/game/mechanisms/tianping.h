#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/levels/level_start_subscription.h"

// A two-pan balance. Each physics step one pan moves (or none): the pan the character
// stands on sinks towards the `endPosition` height (the left one when the character is on
// both), else the heavier pan by designer weight sinks there, else with equal weights a pan
// above its rest height comes back down to it. The moving pan covers the fraction `pspeed`
// (the character's weight) or `speed` (the designer weights) of its remaining distance, so
// it never passes its target; the other pan moves the same amount the other way. The
// character rides the pans through the moving-platform solver. Every level start puts both
// pans back at rest.
class Tianping final : public qm::Component {
    QM_COMPONENT(Tianping)

public:
    bool leftIn = false;
    bool rightIn = false;
    int leftWeight = 0;
    int rightWeight = 0;
    qm::Ref<qm::GameObject> leftTian;
    qm::Ref<qm::GameObject> rightTian;
    // Its height is the lowest a pan sinks to.
    qm::Ref<qm::GameObject> endPosition;
    float speed = 0.1f;
    float pspeed = 0.1f;
    qm::Vec3 tempEnd;
    qm::Vec3 temp;
    // The pans' rest positions, recorded when the balance is enabled.
    qm::Vec3 leftPos;
    qm::Vec3 rightPos;

    void setLeft(bool a) { leftIn = a; }
    void setRight(bool a) { rightIn = a; }

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void physicsStep() override;

private:
    // Moves `a_Pan` the fraction `a_Rate` of the way to `a_TargetY` and `a_Other` the same
    // amount the other way.
    void MovePans(qm::GameObject& a_Pan, qm::GameObject& a_Other, float a_TargetY, float a_Rate);
    void ResetStart();

    LevelStartSubscription m_LevelStart;
};
