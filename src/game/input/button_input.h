#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/data/enum_info.h"
#include "engine/input/control_state.h"

namespace qm {
class InputMap;
}

// A named button of the character. The per-frame samples (the "actually" flags) are
// latched once per physics step into the three public flags that consumers read, so a
// press between two steps reaches exactly one step whatever the frame rate.
class ButtonInput final : public qm::Object {
public:
    enum class DeviceInputType { Button = 0, Axis = 1, ButtonAndAxis = 2 };
    enum class DeviceAxisRecognition { PositiveOrNegative = 0, PositiveOnly = 1, NegativeOnly = 2 };

    ButtonInput(DeviceInputType a_DeviceInputType, DeviceAxisRecognition a_DeviceAxisRecognition,
                std::string a_ButtonName);

    // The physics-step view.
    bool m_IsPressed = false;
    // A consumer may clear it to take the press.
    bool m_WasJustPressed = false;
    bool m_WasJustReleased = false;

    // Samples the facility once per rendered frame; nothing while overridden.
    void FrameUpdate(const qm::InputMap& a_Input);
    // Latches the edges seen since the previous physics step.
    void StepUpdate();

    // Drives the button from outside (UI buttons) through the same edge rule as a device.
    void SetOverride(bool a_Override, bool a_Input);
    bool GetIsBeingOverridden() const { return m_IsBeingOverridden; }
    // Drops the held state without a release edge; a later press is a new press.
    void clearButton() { m_Actually.held = false; }

    DeviceInputType GetDeviceInputType() const { return m_DeviceInputType; }
    DeviceAxisRecognition GetDeviceAxisRecognition() const { return m_DeviceAxisRecognition; }
    const std::string& GetButtonName() const { return m_ButtonName; }
    bool IsActuallyPressed() const { return m_Actually.held; }

private:
    void ApplyEdge(bool a_Pressed);
    void SampleButton(const qm::InputMap& a_Input, bool a_WithSecondJumpBinding);
    void SampleAxis(const qm::InputMap& a_Input);
    bool IsAxisPressed(float a_Value) const;

    DeviceInputType m_DeviceInputType;
    DeviceAxisRecognition m_DeviceAxisRecognition;
    std::string m_ButtonName;
    float m_PreviousAxisVal = 0.0f;
    // The samples between two physics steps.
    qm::ControlState m_Actually;
    bool m_IsBeingOverridden = false;
};

QM_ENUM_INFO(ButtonInput::DeviceInputType, {"Button", 0}, {"Axis", 1}, {"ButtonAndAxis", 2})
QM_ENUM_INFO(ButtonInput::DeviceAxisRecognition, {"PositiveOrNegative", 0}, {"PositiveOnly", 1}, {"NegativeOnly", 2})
