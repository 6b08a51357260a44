#pragma once

#include "engine/core/component.h"

// A decoration that turns by `speed` degrees about its own z axis every frame.
class Rotating final : public qm::Component {
    QM_COMPONENT(Rotating)

public:
    float speed = -5.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;
};
