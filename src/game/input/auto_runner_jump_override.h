#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class PlayerInput;

// Drives a button input from on-screen UI buttons; once used, that button no longer reads
// the device.
class AutoRunnerJumpOverride final : public qm::Component {
    QM_COMPONENT(AutoRunnerJumpOverride)

public:
    qm::Ref<PlayerInput> m_PlayerInput;
    std::string m_InputOverrideName;

    void GuiButtonDown();
    void GuiButtonUp();

    void visitFields(qm::FieldVisitor& v) override;

private:
    void Override(bool a_Pressed);
};
