#pragma once

#include "engine/core/component.h"

// Scrolls its object sideways: each frame, while `move` is set, it moves by `speed` world
// units along x (per frame, not per second).
class CameraSky final : public qm::Component {
    QM_COMPONENT(CameraSky)

public:
    bool move = false;
    float speed = 1.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;
};
