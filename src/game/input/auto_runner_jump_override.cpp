/*
 * Turns UI button calls into edges on a named ButtonInput, looked up afresh on each call.
 */
#include "game/input/auto_runner_jump_override.h"

#include "engine/data/field_visitor.h"
#include "game/input/button_input.h"
#include "game/input/player_input.h"

void AutoRunnerJumpOverride::visitFields(qm::FieldVisitor& v) {
    v.field("m_PlayerInput", m_PlayerInput);
    v.field("m_InputOverrideName", m_InputOverrideName, "Name of the button input the UI buttons drive");
}

void AutoRunnerJumpOverride::GuiButtonDown() { Override(true); }

void AutoRunnerJumpOverride::GuiButtonUp() { Override(false); }

void AutoRunnerJumpOverride::Override(bool a_Pressed) {
    PlayerInput* input = m_PlayerInput.get();
    if (!input) return;
    // The first argument stays true on release as well: passing false would skip the release edge
    // and leave the button held.
    if (ButtonInput* button = input->GetButton(m_InputOverrideName)) button->SetOverride(true, a_Pressed);
}
