#pragma once

#include "game/control/character_controller_base.h"

// A free-flying controller: the movement input accelerates the character in any
// direction, quadratic drag limits its speed, and without input along the motion a
// stopping power brakes it to a standstill. No gravity, ground handling or jumping.
class HoverCharacterController final : public CharacterControllerBase {
    QM_COMPONENT(HoverCharacterController)

public:
    float m_InputModifier = 0.0f;
    float m_DragConstant = 0.0f;
    float m_StoppingPower = 0.0f;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void DefaultUpdateMovement() override;
};
