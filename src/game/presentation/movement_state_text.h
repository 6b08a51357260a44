#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class TextMesh;
}
class AbilityModuleManager;

// A debug label of what the character does: each physics step the text becomes the
// running ability's name, or "Default" when none runs; it is turned upright after every
// frame's updates, whatever its parent does.
class MovementStateText final : public qm::Component {
    QM_COMPONENT(MovementStateText)

public:
    qm::Ref<AbilityModuleManager> m_AbilityModuleManager;
    qm::Ref<qm::TextMesh> m_TextMesh;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
    void lateUpdate() override;
};
