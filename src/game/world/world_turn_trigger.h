#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class WorldTurnPoint;

// A trigger that reports every entering body to its turn point.
class WorldTurnTrigger final : public qm::Component {
    QM_COMPONENT(WorldTurnTrigger)

public:
    qm::Ref<WorldTurnPoint> m_ActualTurnPoint;

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;
};
