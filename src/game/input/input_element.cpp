/*
 * Sends frame and step updates to a button or a direction object, chosen by m_InputType. The
 * getters do not check that type: each builds its object on first call and then returns the same
 * one, so its held state and override last between updates.
 */
#include "game/input/input_element.h"

#include "engine/data/field_visitor.h"

ButtonInput& InputElement::GetButtonInput() {
    // The fields must be filled in before this first call, as their values are copied into the new
    // object here.
    if (!m_ButtonInput)
        m_ButtonInput = std::make_unique<ButtonInput>(m_DeviceInputType, m_DeviceAxisRecognition, m_ButtonName);
    return *m_ButtonInput;
}

DirectionInput& InputElement::GetDirectionInput() {
    if (!m_DirectionInput)
        m_DirectionInput =
            std::make_unique<DirectionInput>(m_HorizontalAxisName, m_VerticalAxisName, m_DirectionThreshold);
    return *m_DirectionInput;
}

void InputElement::FrameUpdate(const qm::InputMap* a_Input, qm::Vec2 a_JoystickVector) {
    if (m_InputType == InputType::Direction) {
        GetDirectionInput().FrameUpdate(a_JoystickVector);
        return;
    }
    // Fetched before the null check, so the button is created even in a frame without an input
    // map.
    ButtonInput& button = GetButtonInput();
    if (a_Input) button.FrameUpdate(*a_Input);
}

void InputElement::StepUpdate() {
    // Directions need no step work: readers see the vector sampled in the latest frame.
    if (m_InputType == InputType::Button) GetButtonInput().StepUpdate();
}

void InputElement::visitFields(qm::FieldVisitor& v) {
    v.field("m_Name", m_Name, "Name the controller and its abilities look this input up by");
    v.field("m_InputType", m_InputType);
    v.field("m_DeviceInputType", m_DeviceInputType, "Buttons: read a button, an axis, or both");
    v.field("m_DeviceAxisRecognition", m_DeviceAxisRecognition, "Buttons read from an axis: which values count as pressed");
    v.field("m_ButtonName", m_ButtonName, "Buttons: name of the button or axis in the input mapping");
    v.field("m_HorizontalAxisName", m_HorizontalAxisName);
    v.field("m_VerticalAxisName", m_VerticalAxisName);
    v.field("m_DirectionThreshold", m_DirectionThreshold, "Directions: dead zone of the discrete direction");
    v.field("m_IsFoldingOut", m_IsFoldingOut);
}
