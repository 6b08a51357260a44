#pragma once

#include "engine/core/component.h"

// A surface that speeds up a character touching it: each physics step of contact the
// character's velocity is multiplied by `AddSpeed`, up to a speed of 25.
class slide final : public qm::Component {
    QM_COMPONENT(slide)

public:
    static constexpr float kMaxSpeed = 25.0f;

    float AddSpeed = 2.0f;

    // The velocity after one step of contact.
    static qm::Vec2 SpeedUp(qm::Vec2 velocity, float addSpeed);

    void visitFields(qm::FieldVisitor& v) override;
    void onCollisionStay(const qm::Collision& collision) override;
};
