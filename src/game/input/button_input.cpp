/*
 * Turns device buttons and axes into press and release edges for the physics step. FrameUpdate
 * picks the sampling by device type; the edges it finds, like those from SetOverride, go through
 * ApplyEdge into m_Actually, which StepUpdate latches into the public flags.
 */
#include "game/input/button_input.h"

#include <utility>

#include "engine/input/input_map.h"

namespace {
// The jump button answers to a second binding as well.
constexpr const char* kJumpName = "Jump";
constexpr const char* kSecondJumpName = "Jump1";
}  // namespace

ButtonInput::ButtonInput(DeviceInputType a_DeviceInputType, DeviceAxisRecognition a_DeviceAxisRecognition,
                         std::string a_ButtonName)
    : m_DeviceInputType(a_DeviceInputType),
      m_DeviceAxisRecognition(a_DeviceAxisRecognition),
      m_ButtonName(std::move(a_ButtonName)) {}

void ButtonInput::ApplyEdge(bool a_Pressed) { m_Actually.set(a_Pressed); }

void ButtonInput::FrameUpdate(const qm::InputMap& a_Input) {
    // Returning here also leaves m_PreviousAxisVal alone, so the first axis sample after an
    // override is compared with the last one before it.
    if (m_IsBeingOverridden) return;
    switch (m_DeviceInputType) {
        case DeviceInputType::Button:
            // The second binding counts only for the plain Button type; the combined case below
            // passes false.
            SampleButton(a_Input, m_ButtonName == kJumpName);
            break;
        case DeviceInputType::Axis:
            SampleAxis(a_Input);
            break;
        case DeviceInputType::ButtonAndAxis:
            SampleButton(a_Input, false);
            SampleAxis(a_Input);
            break;
    }
}

void ButtonInput::SampleButton(const qm::InputMap& a_Input, bool a_WithSecondJumpBinding) {
    // Presses are applied before releases, so when both arrive in one frame the release is the
    // last edge applied.
    if (a_Input.getButtonDown(m_ButtonName) || (a_WithSecondJumpBinding && a_Input.getButtonDown(kSecondJumpName)))
        ApplyEdge(true);
    if (a_Input.getButtonUp(m_ButtonName) || (a_WithSecondJumpBinding && a_Input.getButtonUp(kSecondJumpName)))
        ApplyEdge(false);
}

void ButtonInput::SampleAxis(const qm::InputMap& a_Input) {
    const float value = a_Input.getAxis(m_ButtonName);
    // Comparing two samples gives edges, not levels. With PositiveOnly, 0 to 0.4 is a press, 0.4
    // to 0.7 is nothing, and 0.7 to -0.2 is a release.
    const bool now = IsAxisPressed(value);
    const bool before = IsAxisPressed(m_PreviousAxisVal);
    if (now && !before) ApplyEdge(true);
    if (!now && before) ApplyEdge(false);
    m_PreviousAxisVal = value;
}

bool ButtonInput::IsAxisPressed(float a_Value) const {
    switch (m_DeviceAxisRecognition) {
        case DeviceAxisRecognition::PositiveOnly:
            return a_Value > 0.0f;
        case DeviceAxisRecognition::NegativeOnly:
            return a_Value < 0.0f;
        case DeviceAxisRecognition::PositiveOrNegative:
            break;
    }
    return a_Value != 0.0f;
}

void ButtonInput::StepUpdate() { m_Actually.latch(m_IsPressed, m_WasJustPressed, m_WasJustReleased); }

void ButtonInput::SetOverride(bool a_Override, bool a_Input) {
    // Only switching the override on applies an edge; switching it off ignores a_Input and keeps
    // the held state.
    if (a_Override) ApplyEdge(a_Input);
    m_IsBeingOverridden = a_Override;
}
