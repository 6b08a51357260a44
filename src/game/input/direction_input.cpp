/*
 * Reduces a joystick vector or an override to a raw vector, a clamped one and a discrete
 * direction, each derived from the one before. The queries read the clamped vector, so a
 * SetOverride call shows only after the next FrameUpdate.
 */
#include "game/input/direction_input.h"

#include <cmath>
#include <utility>

using qm::Vec2;

DirectionInput::DirectionInput(std::string a_HorizontalName, std::string a_VerticalName, float a_DirectionThreshold)
    : m_HorizontalName(std::move(a_HorizontalName)),
      m_VerticalName(std::move(a_VerticalName)),
      m_DirectionThreshold(a_DirectionThreshold) {}

void DirectionInput::FrameUpdate(Vec2 a_JoystickVector) {
    m_RawInput = m_IsBeingOverridden ? m_OverriddenInput.normalized() : a_JoystickVector;
    m_ClampedInput = m_RawInput.length() > 1.0f ? m_RawInput.normalized() : m_RawInput;
    m_Direction = DirectionOf(m_ClampedInput, m_DirectionThreshold);
}

DirectionInput::Direction DirectionInput::DirectionOf(Vec2 a_Clamped, float a_Threshold) {
    const float ax = std::fabs(a_Clamped.x);
    const float ay = std::fabs(a_Clamped.y);
    // At the threshold itself the result is still Neutral. With 0.5, (0.5, 0.4) is Neutral, (0.7,
    // 0.6) is Right and (0.6, 0.6) is Up.
    if (ax <= a_Threshold && ay <= a_Threshold) return Direction::Neutral;
    if (ax > ay) return a_Clamped.x > 0.0f ? Direction::Right : Direction::Left;
    return a_Clamped.y > 0.0f ? Direction::Up : Direction::Down;
}

void DirectionInput::SetOverride(bool a_Override, Vec2 a_OverriddenInput) {
    if (a_Override) m_OverriddenInput = a_OverriddenInput;
    m_IsBeingOverridden = a_Override;
}

bool DirectionInput::IsInThisDirection(Vec2 a_Direction) const {
    // The argument's length scales the result: for an input of (0.4, 0) and a threshold of 0.5,
    // (1, 0) fails but (2, 0) passes.
    return Vec2::dot(a_Direction, m_ClampedInput) >= m_DirectionThreshold;
}

bool DirectionInput::HasSurpassedThreshold() const { return m_ClampedInput.length() >= m_DirectionThreshold; }
