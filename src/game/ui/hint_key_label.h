#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

// Beside a gesture hint: the keys or gamepad buttons that make the same move on a desktop,
// read from the current bindings, so a rebound control shows as rebound. It names the
// device the player used last (the gamepad once a button or stick was pushed, else the
// keyboard) on the UI text of its object, "Space + D" for two controls pressed together.
class HintKeyLabel final : public qm::Component {
    QM_COMPONENT(HintKeyLabel)

public:
    // One control of the move: an input of the facility and, for a two-sided one, its side.
    struct HintKey {
        std::string axis;
        int side = 1;
        void visitFields(qm::FieldVisitor& v);
    };

    std::vector<HintKey> keys;
    // Between the controls.
    std::string joiner = " + ";

    // What the label shows now: for each control the device's first binding (its second
    // when the first slot is empty), "—" for a control that has none.
    std::string Describe() const;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;
};
