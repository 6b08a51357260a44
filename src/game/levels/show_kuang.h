#pragma once

#include "engine/core/component.h"

// Marks a trigger box to be outlined in the debug view (F2), in faint green.
class showKuang final : public qm::Component {
    QM_COMPONENT(showKuang)

public:
    bool drawKuang = true;

    void visitFields(qm::FieldVisitor& v) override;
};
