#pragma once

#include <memory>
#include <string>

#include "engine/data/enum_info.h"
#include "engine/math/vec2.h"
#include "game/input/button_input.h"
#include "game/input/direction_input.h"

namespace qm {
class FieldVisitor;
class InputMap;
}  // namespace qm

// One named input of a PlayerInput, edited in the scene. Its button or direction object is
// created from the fields on first request and kept: later field edits do not reach it.
class InputElement {
public:
    enum class InputType { Button = 0, Direction = 1 };

    std::string m_Name;
    InputType m_InputType = InputType::Button;
    ButtonInput::DeviceInputType m_DeviceInputType = ButtonInput::DeviceInputType::Button;
    ButtonInput::DeviceAxisRecognition m_DeviceAxisRecognition = ButtonInput::DeviceAxisRecognition::PositiveOrNegative;
    std::string m_ButtonName;
    std::string m_HorizontalAxisName;
    std::string m_VerticalAxisName;
    float m_DirectionThreshold = 0.0f;
    bool m_IsFoldingOut = false;

    ButtonInput& GetButtonInput();
    DirectionInput& GetDirectionInput();

    // Per rendered frame: a direction samples the joystick vector, a button the facility
    // (when there is one).
    void FrameUpdate(const qm::InputMap* a_Input, qm::Vec2 a_JoystickVector);
    // Per physics step: buttons latch their edges.
    void StepUpdate();

    void visitFields(qm::FieldVisitor& v);

private:
    std::unique_ptr<ButtonInput> m_ButtonInput;
    std::unique_ptr<DirectionInput> m_DirectionInput;
};

QM_ENUM_INFO(InputElement::InputType, {"Button", 0}, {"Direction", 1})
