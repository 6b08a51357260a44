#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class AbilityModuleManager;
class PlayerInput;

// The dash aiming line: while a dash could start now, the arrow points along the "Aim"
// input, as long as m_MaxLength times the aim's length (its local z); hidden otherwise.
// The arrow object's forward (+z) axis is the aim; its -y axis faces the camera.
class DashArrow final : public qm::Component {
    QM_COMPONENT(DashArrow)

public:
    qm::Ref<PlayerInput> m_PlayerInput;
    qm::Ref<AbilityModuleManager> m_ModuleManager;
    qm::Ref<qm::GameObject> m_Arrow;
    float m_MaxLength = 0.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;

private:
    void Hide();
};
