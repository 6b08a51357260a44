#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class WorldTurner;

// Where the world turns: the character arriving from the left side turns it by
// m_RightAngle - m_LeftAngle, from the right side by the opposite, always the shorter way.
class WorldTurnPoint final : public qm::Component {
    QM_COMPONENT(WorldTurnPoint)

public:
    float m_RotationDuration = 1.0f;
    // Turns about the world up axis that carry the point's right direction into its left-
    // and right-side directions.
    float m_LeftAngle = 0.0f;
    float m_RightAngle = 90.0f;
    qm::Ref<WorldTurner> m_WorldTurner;

    // Brings a turn into -180..180 so the world takes the shorter way.
    static float FoldAngle(float a_Angle);

    void TryTurning(qm::GameObject* a_Object);

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
};
