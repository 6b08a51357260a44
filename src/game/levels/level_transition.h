#pragma once

#include "engine/core/component.h"

// A trigger volume that sends the character to a level: whatever enters it makes level
// m_Index current and restarts it, with the death effect and the curtain.
class LevelTransition final : public qm::Component {
    QM_COMPONENT(LevelTransition)

public:
    int m_Index = 0;

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;
};
