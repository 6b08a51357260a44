#pragma once

#include "engine/core/component.h"

// Removes its object `time` seconds (game time) after it starts.
class SelfDestroyScript final : public qm::Component {
    QM_COMPONENT(SelfDestroyScript)

public:
    float time = 5.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
};
