#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class checkPoint;

// A trigger volume at the entry of a level: whatever enters it makes that level the
// current one (progress is stored) and lights the level's checkpoint.
class RespawnPointSetter final : public qm::Component {
    QM_COMPONENT(RespawnPointSetter)

public:
    int m_Index = 0;
    qm::Ref<checkPoint> ck;

    int getIndex() const { return m_Index; }

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;
};
