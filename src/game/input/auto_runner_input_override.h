#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"

class PlayerInput;

// Forces a direction input for the rest of the run: the character keeps running that way.
class AutoRunnerInputOverride final : public qm::Component {
    QM_COMPONENT(AutoRunnerInputOverride)

public:
    qm::Ref<PlayerInput> m_PlayerInput;
    std::string m_InputOverrideName;
    qm::Vec2 m_Direction;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
};
