#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/data/enum_info.h"
#include "engine/math/vec2.h"

// A named direction of the character, fed by the on-screen joystick (or an override).
// The clamped vector is the movement input the controllers read.
class DirectionInput final : public qm::Object {
public:
    enum class Direction { Neutral = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    DirectionInput(std::string a_HorizontalName, std::string a_VerticalName, float a_DirectionThreshold);

    qm::Vec2 m_RawInput;
    // m_RawInput shortened to length 1 when longer.
    qm::Vec2 m_ClampedInput;
    Direction m_Direction = Direction::Neutral;

    // Samples once per rendered frame: the override when set, else the joystick vector.
    void FrameUpdate(qm::Vec2 a_JoystickVector);

    void SetOverride(bool a_Override, qm::Vec2 a_OverriddenInput);
    bool GetIsBeingOverridden() const { return m_IsBeingOverridden; }
    bool IsInThisDirection(qm::Vec2 a_Direction) const;
    bool HasSurpassedThreshold() const;

    const std::string& GetHorizontalName() const { return m_HorizontalName; }
    const std::string& GetVerticalName() const { return m_VerticalName; }
    float GetDirectionThreshold() const { return m_DirectionThreshold; }

    // The discrete direction of a clamped vector: the dominant axis once either component
    // passes the threshold; a tie goes to the vertical.
    static Direction DirectionOf(qm::Vec2 a_Clamped, float a_Threshold);

private:
    std::string m_HorizontalName;
    std::string m_VerticalName;
    float m_DirectionThreshold;
    bool m_IsBeingOverridden = false;
    qm::Vec2 m_OverriddenInput;
};

QM_ENUM_INFO(DirectionInput::Direction, {"Neutral", 0}, {"Up", 1}, {"Down", 2}, {"Left", 3}, {"Right", 4})
